#include "History.h"

#include "Accessibility.h"
#include "Assessment.h"
#include "Dialogs.h"
#include "HistoryPicture.h"
#include "Person.h"
#include "Words.h"

#include <algorithm>

namespace {

// The table's columns, from the left.
constexpr TResultColumn kColumns[] = {TResultColumn::TakenAt, TResultColumn::Age,      TResultColumn::Height,   TResultColumn::Weight,
                                 TResultColumn::Waist,   TResultColumn::Bmi, TResultColumn::Category, TResultColumn::Standard,
                                 TResultColumn::Growth};
// The results read at a time: many screens of the table, and the most the
// picture draws, so that opening the window costs the same for a record of
// any length. A hundred results are years of monthly check-ups.
constexpr std::size_t kPage = 100;

} // namespace

THistoryForm::THistoryForm(TComponent *owner, long long personId, const String &name, TRecordStore &store)
    : TForm(owner), name_(name), store_(store)
{
    LoadFromResource("THISTORYFORM", {
        Field("HeadingLabel", HeadingLabel),
        Field("PeopleLabel", PeopleLabel),
        Field("PeopleBox", PeopleBox),
        Field("RenameButton", RenameButton),
        Field("DeletePersonButton", DeletePersonButton),
        Field("MergeButton", MergeButton),
        Field("SexLabel", SexLabel),
        Field("MaleButton", MaleButton),
        Field("FemaleButton", FemaleButton),
        Field("BirthLabel", BirthLabel),
        Field("BirthDateEdit", BirthDateEdit),
        Field("FactsButton", FactsButton),
        Field("BirthProblem", BirthProblem),
        Field("GoalLabel", GoalLabel),
        Field("GoalEdit", GoalEdit),
        Field("GoalUnitBox", GoalUnitBox),
        Field("GoalDateLabel", GoalDateLabel),
        Field("GoalDateEdit", GoalDateEdit),
        Field("GoalButton", GoalButton),
        Field("GoalProblem", GoalProblem),
        Field("TableLabel", TableLabel),
        Field("ResultsGrid", ResultsGrid),
        Field("TrendLabel", TrendLabel),
        Field("MeasureLabel", MeasureLabel),
        Field("MeasureBox", MeasureBox),
        Field("PrintButton", PrintButton),
        Field("PdfButton", PdfButton),
        Field("TrendPicture", TrendPicture),
        Field("FiguresLabel", FiguresLabel),
        Field("StatusLabel", StatusLabel),
        Field("DeleteButton", DeleteButton),
        Field("UndoButton", UndoButton),
        Field("DeleteAllButton", DeleteAllButton),
        Field("AddButton", AddButton),
        Field("EditButton", EditButton),
        Field("ImportButton", ImportButton),
        Field("ExportButton", ExportButton),
        Field("BatchButton", BatchButton),
        Field("CloseButton", CloseButton),
        Handler("PeopleBoxChange", &THistoryForm::PeopleBoxChange),
        Handler("RenameButtonClick", &THistoryForm::RenameButtonClick),
        Handler("DeletePersonButtonClick", &THistoryForm::DeletePersonButtonClick),
        Handler("MergeButtonClick", &THistoryForm::MergeButtonClick),
        Handler("MeasureBoxChange", &THistoryForm::MeasureBoxChange),
        Handler("PrintButtonClick", &THistoryForm::PrintButtonClick),
        Handler("PdfButtonClick", &THistoryForm::PdfButtonClick),
        Handler("FactsButtonClick", &THistoryForm::FactsButtonClick),
        Handler("GoalButtonClick", &THistoryForm::GoalButtonClick),
        Handler("DeleteButtonClick", &THistoryForm::DeleteButtonClick),
        Handler("UndoButtonClick", &THistoryForm::UndoButtonClick),
        Handler("DeleteAllButtonClick", &THistoryForm::DeleteAllButtonClick),
        Handler("AddButtonClick", &THistoryForm::AddButtonClick),
        Handler("EditButtonClick", &THistoryForm::EditButtonClick),
        Handler("ImportButtonClick", &THistoryForm::ImportButtonClick),
        Handler("ExportButtonClick", &THistoryForm::ExportButtonClick),
        Handler("BatchButtonClick", &THistoryForm::BatchButtonClick),
        Handler("CloseButtonClick", &THistoryForm::CloseButtonClick),
        Handler("TrendPicturePaint", &THistoryForm::TrendPicturePaint),
        Handler("ResultsGridMoreRows", &THistoryForm::ResultsGridMoreRows),
    });
    // The table's columns are those a row is filled with here, however
    // many the definition gives it; each is as wide as its texts, at any
    // resolution.
    ResultsGrid->SetColCount(int(std::size(kColumns)));
    for (int col = 0; col < int(std::size(kColumns)); ++col)
        ResultsGrid->SetCell(col, 0, ColumnHeading(kColumns[col]));
    GoalUnitBox->SetItems({"公斤", "BMI"});
    GoalUnitBox->SetItemIndex(0);
    ResultsGrid->OnKeyDown = [this](TObject *sender, WORD &key, TShiftState shift) {
        ResultsGridKeyDown(sender, key, shift);
    };
    ShowPerson(personId, name);
}

void THistoryForm::ShowPerson(long long personId, const String &name)
{
    // Read before anything is shown, so that a record that cannot be read
    // leaves the window showing whom it showed, whole.
    const std::optional<TPersonEntry> person =
        personId ? store_.Person(personId, TResultCount::Skipped) : std::nullopt;
    const long long shownId = personId_;
    const String shownName = name_;
    const TPersonFacts shownFacts = facts_;
    personId_ = person ? person->Id : 0;
    name_ = person ? person->Name : name;
    facts_ = person ? person->Facts : TPersonFacts{};
    const std::optional<TGoal> shownGoal = goal_;
    goal_ = person ? person->Goal : std::nullopt;
    try {
        ReadRecords(true);
    } catch (...) {
        personId_ = shownId;
        name_ = shownName;
        facts_ = shownFacts;
        goal_ = shownGoal;
        const auto shown = std::find_if(people_.begin(), people_.end(),
                                        [&](const TPersonEntry &p) { return p.Id == personId_ && p.Name == name_; });
        PeopleBox->SetItemIndex(shown == people_.end() ? -1 : int(shown - people_.begin()));
        throw;
    }
    // The name is set apart in its own direction, so that a right-to-left
    // name does not turn the heading's own words around.
    HeadingLabel->SetCaption(Isolated(name_) + " 的 BMI 紀錄");
    HeadingLabel->SetHint(name_);
    ShowFacts();
    ShowGoal();
    ListPeople();
}

long long THistoryForm::PersonToChange()
{
    if (personId_ == 0) {
        personId_ = store_.AddPerson(name_);
        madeId_ = personId_;
    }
    return personId_;
}

void THistoryForm::ShowFacts()
{
    MaleButton->SetChecked(facts_.Sex == TSex::Male);
    FemaleButton->SetChecked(facts_.Sex == TSex::Female);
    BirthDateEdit->SetText(facts_.BirthDate ? DateText(*facts_.BirthDate) : "");
    ShowBirthProblem("");
}

// Everyone the record holds, and the person shown among them even before
// the record holds them.
void THistoryForm::ListPeople()
{
    people_ = store_.People(TResultCount::Skipped);
    auto found = std::find_if(people_.begin(), people_.end(),
                              [&](const TPersonEntry &p) { return personId_ != 0 && p.Id == personId_; });
    if (found == people_.end())
        found = people_.insert(people_.end(), TPersonEntry{personId_, name_, facts_, 0, std::nullopt});
    const int shown = int(found - people_.begin());
    // People who share a name are told apart by their birth dates.
    PeopleBox->SetItems(PeopleListed(people_));
    PeopleBox->SetItemIndex(shown);
    EnablePersonButtons();
}

void THistoryForm::PeopleBoxChange(TObject *)
{
    const int chosen = PeopleBox->ItemIndex();
    if (chosen >= 0 && chosen < int(people_.size())) {
        const TPersonEntry person = people_[std::size_t(chosen)];
        ShowPerson(person.Id, person.Name);
    }
    // The heading says whose record it is now; a screen reader hears it.
    Announce(HeadingLabel->Caption());
}

// Sets the sex and birth date of the person shown; every result is judged again by them.
void THistoryForm::FactsButtonClick(TObject *)
{
    TPersonFacts facts;
    facts.Sex = MaleButton->Checked() ? TSex::Male : FemaleButton->Checked() ? TSex::Female : TSex::None;
    const String typed = BirthDateEdit->Text();
    if (!TrimBlanks(typed).empty()) {
        facts.BirthDate = ReadDateEntry(typed);
        if (!facts.BirthDate) {
            ShowBirthProblem("請寫成 年-月-日，例如 2015-03-02");
            return;
        }
        if (Today() < *facts.BirthDate) {
            ShowBirthProblem("出生日期不能在今天之後");
            return;
        }
    }
    const TFactsOutcome outcome = store_.SetFacts(PersonToChange(), facts);
    if (outcome != TFactsOutcome::Done) {
        ShowBirthProblem(outcome == TFactsOutcome::BirthAfterToday ? "出生日期不能在今天之後"
                                                                   : "出生日期不能在最早一筆紀錄的日期之後");
        return;
    }
    ShowBirthProblem("");
    facts_ = facts;
    ReadRecords(true);
    ListPeople();
    Tell("已儲存 " + name_ + " 的個人資料，紀錄已依此重新判斷");
    TellNotice();
}

// Reads the newest results again, a page, or as many as the table held
// when that is more and not fromFirstPage, and shows them from the top.
void THistoryForm::ReadRecords(bool fromFirstPage)
{
    // Taken before reading, so that a result kept meanwhile by another copy
    // of the program is never counted as seen.
    const long long newestSeen = store_.LastId();
    const std::size_t wanted = fromFirstPage ? kPage : std::max(kPage, records_.size());
    // Read before anything is cleared: a record that cannot be read leaves
    // the table and the picture as they were.
    std::vector<TRecord> page = store_.Read(personId_, wanted + 1);
    newestSeen_ = newestSeen;
    records_.clear();
    verdicts_.clear();
    const bool more = page.size() > wanted;
    if (more)
        page.pop_back();
    drawn_ = std::min(kPage, page.size());
    ResultsGrid->BeginUpdate();
    ResultsGrid->SetMoreRows(false);
    ResultsGrid->SetRowCount(1);
    AddRows(std::move(page));
    ResultsGrid->EndUpdate();
    ResultsGrid->FitToText();
    ResultsGrid->SetMoreRows(more);
    // The table opens on its newest result, ready for the keys.
    ResultsGrid->SetRow(records_.empty() ? 0 : 1);

    const bool any = !records_.empty();
    for (TButton *button : {DeleteButton, DeleteAllButton, EditButton, ExportButton, PrintButton, PdfButton})
        EnableButton(button, any);
    EnableButton(UndoButton, !deleted_.empty());
    StatusLabel->SetCaption(any ? "" : "尚無紀錄：在主視窗分析後按「儲存紀錄」，或按「新增紀錄」，即可保存結果");
    latestOnly_ = more || records_.size() > drawn_;
    ShowPicture();
}

void THistoryForm::EnableButton(TButton *button, bool enabled)
{
    if (!enabled && button->Focused())
        ResultsGrid->SetFocus();
    button->SetEnabled(enabled);
}

void THistoryForm::ShowPicture()
{
    const bool latestOnly = latestOnly_;
    const std::vector<TRecord> drawn(records_.begin(), records_.begin() + std::ptrdiff_t(drawn_));
    const std::vector<TVerdict> verdicts(verdicts_.begin(), verdicts_.begin() + std::ptrdiff_t(drawn_));
    // A child's charts are by age, an adult's over time: the chooser
    // offers the charts that apply, keeping the one chosen where it still does.
    if (const std::vector<THistoryMeasure> offered = MeasuresOffered(verdicts); offered != offered_) {
        offered_ = offered;
        std::vector<String> items;
        for (const THistoryMeasure measure : offered)
            items.push_back(MeasureHeading(measure));
        MeasureBox->SetItems(items);
        if (std::find(offered.begin(), offered.end(), measure_) == offered.end())
            measure_ = THistoryMeasure::Bmi;
        MeasureBox->SetItemIndex(int(std::find(offered.begin(), offered.end(), measure_) - offered.begin()));
    }
    const String title = MeasureTitle(measure_, verdicts);
    TrendLabel->SetCaption(latestOnly ? title + "（最近 " + std::to_string(kPage) + " 筆）" : title);
    TrendPicture->SetHint(
        DescribeMeasurePicture(drawn, verdicts, measure_, ChartSex(facts_, verdicts), latestOnly, goal_));
    TrendPicture->Invalidate();
    OfferGoal();
    ShowFigures();
}

void THistoryForm::MeasureBoxChange(TObject *)
{
    const int chosen = MeasureBox->ItemIndex();
    measure_ = chosen >= 0 && chosen < int(offered_.size()) ? offered_[std::size_t(chosen)] : THistoryMeasure::Bmi;
    ShowPicture();
    // A screen reader hears what the picture now shows.
    Announce(TrendPicture->Hint());
}

// Adds a page of results at the end of the table, each judged by its own age.
void THistoryForm::AddRows(std::vector<TRecord> page)
{
    const int first = ResultsGrid->RowCount();
    ResultsGrid->SetRowCount(first + int(page.size()));
    const std::vector<TVerdict> judged = JudgeRecords(facts_, page);
    for (std::size_t i = 0; i < page.size(); ++i) {
        const TRecord &r = page[i];
        const TVerdict &verdict = judged[i];
        const int row = first + int(i);
        const TResultCells cells = ResultCells(r, verdict);
        const String texts[] = {r.TakenAt.substr(0, 16), cells.Age,    cells.Height,   cells.Weight,
                                cells.Waist,             cells.Figure, cells.Category, VerdictStandard(verdict),
                                GrowthCell(verdict)};
        for (int col = 0; col < int(std::size(texts)); ++col)
            ResultsGrid->SetCell(col, row, texts[col]);
        verdicts_.push_back(verdict);
    }
    records_.insert(records_.end(), std::make_move_iterator(page.begin()), std::make_move_iterator(page.end()));
}

// The user has reached the end of the rows read so far.
void THistoryForm::ResultsGridMoreRows(TObject *)
{
    // Cleared first, so that a page that cannot be read is not asked for again.
    ResultsGrid->SetMoreRows(false);
    if (records_.empty())
        return;
    std::vector<TRecord> page = store_.Read(personId_, kPage + 1, &records_.back());
    const bool more = page.size() > kPage;
    if (more)
        page.pop_back();
    AddRows(std::move(page));
    ResultsGrid->FitToText();
    ResultsGrid->SetMoreRows(more);
}

void THistoryForm::Tell(const String &line)
{
    StatusLabel->SetCaption(line);
    StatusLabel->SetHint(line);
    Announce(line);
}

// A record that could not be made the user's alone is still changed, and
// the user is told why it is not private, once a run.
void THistoryForm::TellNotice()
{
    if (const String notice = store_.TakeNotice(); !notice.empty())
        ShowMessage(notice);
}

void THistoryForm::CloseButtonClick(TObject *)
{
    Close();
}

void THistoryForm::TrendPicturePaint(TObject *)
{
    const std::vector<TRecord> drawn(records_.begin(), records_.begin() + std::ptrdiff_t(drawn_));
    const std::vector<TVerdict> verdicts(verdicts_.begin(), verdicts_.begin() + std::ptrdiff_t(drawn_));
    DrawMeasurePicture(TrendPicture->Canvas(), TrendPicture->Width(), TrendPicture->Height(), drawn, verdicts, measure_,
                       ChartSex(facts_, verdicts), goal_);
}
