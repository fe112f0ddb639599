/*
 * Lists people in a grid, keeps the user's answer, and words what tells people of one name apart.
 * The constructor fills the grid in the order of people_ below a heading row, and
 * ChooseButtonClick relies on that order to turn a row back into a person. The buttons that give
 * an answer set answer_ before closing the form; Chosen may be called only once a person was
 * taken.
 */
#include "Person.h"

#include <map>

namespace {

// The grid's columns, in the same order as the cells the constructor builds for each person; a
// change to one needs the same change to the other.
const char *const kHeadings[] = {"姓名", "性別", "出生日期", "紀錄"};

} // namespace

TPersonForm::TPersonForm(TComponent *owner, const String &prompt, std::vector<TPersonEntry> people, bool offerNew,
                         const String &choose)
    : TForm(owner), people_(std::move(people))
{
    Verify(!people_.empty(), "TPersonForm: there is nobody to choose from");
    // The controls are null until this has filled them, so everything that touches them comes
    // after.
    LoadFromResource("TPERSONFORM", {
        Field("PromptLabel", PromptLabel),
        Field("PeopleGrid", PeopleGrid),
        Field("ChooseButton", ChooseButton),
        Field("NewButton", NewButton),
        Field("CancelButton", CancelButton),
        Handler("ChooseButtonClick", &TPersonForm::ChooseButtonClick),
        Handler("NewButtonClick", &TPersonForm::NewButtonClick),
        Handler("CancelButtonClick", &TPersonForm::CancelButtonClick),
    });
    PromptLabel->SetCaption(prompt);
    ChooseButton->SetCaption(choose);
    NewButton->SetVisible(offerNew);
    PeopleGrid->SetColCount(int(std::size(kHeadings)));
    // One row more than there are people, for the headings: person i stands in row i + 1.
    PeopleGrid->SetRowCount(int(people_.size()) + 1);
    for (int col = 0; col < int(std::size(kHeadings)); ++col)
        PeopleGrid->SetCell(col, 0, kHeadings[col]);
    for (std::size_t i = 0; i < people_.size(); ++i) {
        const TPersonEntry &person = people_[i];
        const String cells[] = {person.Name, SexText(person.Facts.Sex), BirthText(person.Facts),
                                std::to_string(person.Results) + " 筆"};
        for (int col = 0; col < int(std::size(cells)); ++col)
            PeopleGrid->SetCell(col, int(i) + 1, cells[col]);
    }
    PeopleGrid->FitToText();
    // The list opens on the first person, ready for the arrow keys and Enter.
    PeopleGrid->SetRow(1);
}

const TPersonEntry &TPersonForm::Chosen() const
{
    // chosen_ starts at 0, so without this check a cancelled form would hand out the first person.
    // The reference points into the form and lasts no longer than it.
    Verify(answer_ == TPersonAnswer::Chosen, "TPersonForm::Chosen: nobody was chosen");
    return people_[chosen_];
}

void TPersonForm::ChooseButtonClick(TObject *)
{
    const int row = PeopleGrid->Row();
    // The heading row is nobody, so the form stays open without an answer.
    if (row < 1 || row > int(people_.size()))
        return;
    chosen_ = std::size_t(row - 1);
    answer_ = TPersonAnswer::Chosen;
    Close();
}

void TPersonForm::NewButtonClick(TObject *)
{
    answer_ = TPersonAnswer::New;
    Close();
}

void TPersonForm::CancelButtonClick(TObject *)
{
    // answer_ is left at Nobody, as it is when the form closes without any button.
    Close();
}

String BirthText(const TPersonFacts &facts)
{
    return facts.BirthDate ? DateText(*facts.BirthDate) : "未填出生日期";
}

String SexText(TSex sex)
{
    return sex == TSex::Male ? "男" : sex == TSex::Female ? "女" : "未填";
}

String SharedNamePrompt(const String &name, std::size_t count)
{
    return "有 " + std::to_string(count) + " 位名叫「" + Isolated(name) + "」的人，請選擇：";
}

std::vector<String> PeopleListed(const std::vector<TPersonEntry> &people)
{
    // How many of the list share each name, and then each name and birth date.
    std::map<String, int> named;
    // Unknown birth dates all give the same text, so two such people of one name count as alike.
    std::map<String, int> namedAndBorn;
    for (const TPersonEntry &person : people) {
        ++named[NameKey(person.Name)];
        ++namedAndBorn[NameKey(person.Name) + "\n" + BirthText(person.Facts)];
    }
    std::vector<String> listed;
    for (const TPersonEntry &person : people) {
        const String key = NameKey(person.Name);
        if (named[key] < 2) {
            listed.push_back(person.Name);
            continue;
        }
        const String birth = BirthText(person.Facts);
        // Of three people of one name, two born 2012-06-10 and one 2015-01-02, the two get date
        // and sex and the third the date alone. Two who share the sex as well are still listed
        // alike.
        const bool alike = namedAndBorn[key + "\n" + birth] > 1;
        listed.push_back(person.Name + "（" + birth + (alike ? "，" + SexText(person.Facts.Sex) : String()) + "）");
    }
    return listed;
}
