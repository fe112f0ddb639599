#include "BMI.h"

#include "Accessibility.h"
#include "BandPicture.h"
#include "CategoryColors.h"
#include "History.h"
#include "Dialogs.h"
#include "Texts.h"
#include "Words.h"

#include <limits>

TForm1 *Form1 = nullptr;

String UserName;
double BMIValue = 0.0;

// What the name box offers; left as it is, it is no name.
static const String DefaultName = "請輸入姓名";

// At exit, after the application has destroyed the window.
static const TUnitFinalization Finalization([] { UserName.clear(); });

static_assert(std::numeric_limits<long double>::digits == 64,
              "the index is computed in 80-bit extended precision, with a 64-bit significand");

TForm1::TForm1(TComponent *Owner) : TForm(Owner)
{
    LoadFromResource("TFORM1", {
        Field("Label1", Label1),
        Field("Label2", Label2),
        Field("Label3", Label3),
        Field("Label4", Label4),
        Field("Label5", Label5),
        Field("Edit1", Edit1),
        Field("Edit2", Edit2),
        Field("Label15", Label15),
        Field("Label16", Label16),
        Field("Label9", Label9),
        Field("Edit4", Edit4),
        Field("Label10", Label10),
        Field("Edit5", Edit5),
        Field("Label11", Label11),
        Field("Label12", Label12),
        Field("RadioButton1", RadioButton1),
        Field("RadioButton2", RadioButton2),
        Field("Label13", Label13),
        Field("Edit6", Edit6),
        Field("Label14", Label14),
        Field("Button1", Button1),
        Field("GroupBox1", GroupBox1),
        Field("Label6", Label6),
        Field("Label7", Label7),
        Field("Label17", Label17),
        Field("PaintBox1", PaintBox1),
        Field("Button3", Button3),
        Field("Button4", Button4),
        Field("Label18", Label18),
        Field("Label8", Label8),
        Field("Edit3", Edit3),
        Field("Button2", Button2),
        Handler("FormActivate", &TForm1::FormActivate),
        Handler("Button2Click", &TForm1::Button2Click),
        Handler("Button1Click", &TForm1::Button1Click),
        Handler("Edit1Change", &TForm1::Edit1Change),
        Handler("PaintBox1Paint", &TForm1::PaintBox1Paint),
        Handler("Button3Click", &TForm1::Button3Click),
        Handler("Button4Click", &TForm1::Button4Click),
    });
}

TForm1::~TForm1() = default;

void TForm1::FormActivate(TObject *)
{
    ShowMessage("歡迎使用BIM運算程式");
    UserName = "";
    do {
        UserName = InputBox("請輸入使用者名稱", "姓名輸入   ", DefaultName);
    } while (Application->MessageBox("您的姓名是:" + UserName, "姓名確認", MB_YESNO) != IDYES);
    ShowUserName();
    FillFromRecord();
}

void TForm1::FillFromRecord()
{
    if (UserName.empty() || UserName == DefaultName)
        return;
    const std::vector<TPersonEntry> named = Store().PeopleNamed(UserName);
    const TPersonFacts facts = named.empty() ? TPersonFacts{} : named.front().Facts;
    if (facts.Sex == filledFacts_.Sex && facts.BirthDate == filledFacts_.BirthDate)
        return;
    filledFacts_ = facts;
    // A sex or birth date taken away leaves what the entries hold: the user
    // may have typed it.
    if (facts.Sex != TSex::None) {
        RadioButton1->SetChecked(facts.Sex == TSex::Male);
        RadioButton2->SetChecked(facts.Sex == TSex::Female);
    }
    filledAge_ = facts.BirthDate ? AgeToday(*facts.BirthDate) : std::nullopt;
    if (filledAge_) {
        Edit4->SetText(std::to_string(filledAge_->Years));
        Edit5->SetText(std::to_string(filledAge_->Months));
    }
}

void TForm1::Button2Click(TObject *)
{
    Close();
}

void TForm1::Button1Click(TObject *)
{
    // Cleared first, so that no earlier result stays beside entries that fail.
    ClearResult();
    const int h = StrToInt(Edit1->Text());
    const int w = StrToInt(Edit2->Text());

    if (h == 0 || w == 0)
        ShowMessage("請輸入數值");

    if (h > 0 && w > 0) {
        BMIValue = BodyMassIndex(h, w);
        ShowResult(h, w);
    } else if (h != 0 && w != 0) {
        ShowRefusal();
    }
}

// Bound to every entry and to the sex: a result no longer matches entries
// that changed.
void TForm1::Edit1Change(TObject *)
{
    ClearResult();
}

void TForm1::PaintBox1Paint(TObject *)
{
    DrawBandPicture(PaintBox1->Canvas(), PaintBox1->Width(), shown_, int(shownHeightTenths_));
}

void TForm1::ShowUserName()
{
    Label6->SetCaption(UserName);
    Label6->SetHint(UserName);
    Label6->SetVisible(!UserName.empty() && UserName != DefaultName);
}

TSex TForm1::ChosenSex() const
{
    if (RadioButton1->Checked())
        return TSex::Male;
    if (RadioButton2->Checked())
        return TSex::Female;
    return TSex::None;
}

// Fills the panel from the entries' assessment and announces it: the figure
// in its category's colour, the result line, the notes and the picture, and
// 「儲存紀錄」 only where there is a category to keep.
void TForm1::ShowResult(int heightCm, int weightKg)
{
    shownPerson_ = ReadPerson(Edit4->Text(), Edit5->Text(), ChosenSex(), Edit6->Text());
    // The entries here are whole centimetres and kilograms.
    shownHeightTenths_ = heightCm * 10LL;
    shownWeightTenths_ = weightKg * 10LL;
    shown_ = Assess(shownHeightTenths_, shownWeightTenths_, shownPerson_);
    const TStandard *standard = shown_.Standard;
    String announcement;
    Label7->SetVisible(shown_.OnRecord);
    if (shown_.OnRecord) {
        TFont font = Label7->Font();
        font.Color = standard ? CategoryColor(standard->Categories[std::size_t(shown_.Category)]) : clWindowText;
        Label7->SetFont(font);
        Label7->SetCaption("BMI " + FigureText(shown_.Hundredths));
        announcement = Label7->Caption() + "，";
    }
    Edit3->SetText(DescribeAssessment(shown_));
    announcement += Edit3->Text();
    // Whose standard the category is by: in the picture's note for the eye,
    // and in the tips and the announcement for everyone.
    const String note = standard ? StandardNote(*standard) : "";
    Label7->SetHint(note);
    Edit3->SetHint(note);
    if (standard)
        announcement += "，" + StandardTitle(*standard);
    std::vector<String> lines = AssessmentNotes(shown_);
    // An age the user has not changed since it was filled in is the birth
    // date's, and the panel says so, as it says whose standard it is.
    if (filledAge_ && shownPerson_.Years == filledAge_->Years && shownPerson_.Months == filledAge_->Months &&
        filledFacts_.BirthDate && shown_.Standard)
        lines.insert(lines.begin(), "年齡依出生日期 " + DateText(*filledFacts_.BirthDate) + " 計算");
    String notes;
    for (const String &line : lines) {
        notes += (notes.empty() ? "" : "\n") + line;
        announcement += "。" + line;
    }
    Label17->SetCaption(notes);
    Label17->SetVisible(!notes.empty());
    PaintBox1->SetVisible(standard != nullptr);
    PaintBox1->SetHint(standard ? DescribeBandPicture(shown_, int(shownHeightTenths_)) : "");
    PaintBox1->Invalidate();
    // Only a result with a category is worth keeping.
    Button3->SetEnabled(standard != nullptr);
    Label18->SetCaption("");
    Announce(announcement);
}

void TForm1::ShowRefusal()
{
    Edit3->SetText("身高與體重須為正整數（公分、公斤）");
    Announce(Edit3->Text());
}

void TForm1::ClearResult()
{
    // A line about keeping speaks of a result that is no longer there.
    Label18->SetCaption("");
    Label18->SetHint("");
    Button3->SetEnabled(false);
    Label7->SetVisible(false);
    Label17->SetVisible(false);
    PaintBox1->SetVisible(false);
    PaintBox1->SetHint("");
    Edit3->SetText("");
}

void TForm1::Say(const String &line)
{
    Label18->SetCaption(line);
    Label18->SetHint(line);
    Announce(line);
}

// Opened when first used, so that start-up touches no record.
TRecordStore &TForm1::Store()
{
    if (!store_)
        store_ = std::make_unique<TRecordStore>(TRecordStore::DefaultPath());
    return *store_;
}

bool TForm1::RefuseUnnamed(const String &what)
{
    // Kept results belong to a name, and the box's own default, or white
    // space alone, is no one's.
    if (!Trimmed(UserName).empty() && UserName != DefaultName)
        return false;
    Say("沒有輸入姓名，" + what + "；請重新開啟程式並輸入姓名");
    return true;
}

// Keeps the result shown, for the confirmed name: nothing is written without this press.
void TForm1::Button3Click(TObject *)
{
    if (!shown_.Standard || RefuseUnnamed("無法儲存紀錄"))
        return;
    TRecord record;
    record.TakenAt = LocalTimeNow();
    record.HeightTenths = int(shownHeightTenths_);
    record.WeightTenths = int(shownWeightTenths_);
    record.AgeYears = shownPerson_.Years;
    if (shownPerson_.Years && shownPerson_.MonthsGiven)
        record.AgeMonths = shownPerson_.Months;
    record.Sex = shownPerson_.Sex;
    record.WaistTenths = shownPerson_.WaistTenths;
    const bool kept = Store().Keep(UserPerson(true), record);
    // One result is kept once.
    Button3->SetEnabled(false);
    Say(kept ? "已儲存：BMI " + FigureText(shown_.Hundredths) + "（" +
                   CategoryName(shown_.Standard->Categories[std::size_t(shown_.Category)]) + "）"
             : "這一筆已在紀錄裡，沒有再保存");
    // A record that could not be made the user's alone is still kept, and
    // the user is told, once a run, in a message of its own, as the line
    // beside the buttons has room for no more than the result.
    if (const String notice = Store().TakeNotice(); !notice.empty())
        ShowMessage(notice);
}

// Opens the confirmed name's kept results.
void TForm1::Button4Click(TObject *)
{
    if (RefuseUnnamed("沒有紀錄可看"))
        return;
    {
        THistoryForm history(this, UserPerson(false), UserName, Store());
        history.ShowModal();
    }
    // A birth date or sex set in the history window is the person's from now on.
    FillFromRecord();
}

long long TForm1::UserPerson(bool make)
{
    const std::vector<TPersonEntry> named = Store().PeopleNamed(UserName);
    if (!named.empty())
        return named.front().Id;
    return make ? Store().AddPerson(UserName) : 0;
}

double BodyMassIndex(int heightCm, int weightKg)
{
    // The divisor 100 is a single-precision constant, widened like every
    // other operand; only the final quotient is rounded to double.
    const long double metres = static_cast<long double>(heightCm) / static_cast<long double>(100.0f);
    const long double square = metres * metres;
    const long double index = static_cast<long double>(weightKg) / square;
    return static_cast<double>(index);
}
