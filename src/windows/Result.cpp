#include "Result.h"

#include "Accessibility.h"

TResultForm::TResultForm(TComponent *owner, const std::optional<TDate> &birthDate, const TRecord *existing)
    : TForm(owner), birthDate_(birthDate)
{
    LoadFromResource("TRESULTFORM", {
        Field("DateLabel", DateLabel),
        Field("DateEdit", DateEdit),
        Field("DateProblem", DateProblem),
        Field("HeightLabel", HeightLabel),
        Field("HeightEdit", HeightEdit),
        Field("HeightUnit", HeightUnit),
        Field("HeightProblem", HeightProblem),
        Field("WeightLabel", WeightLabel),
        Field("WeightEdit", WeightEdit),
        Field("WeightUnit", WeightUnit),
        Field("WeightProblem", WeightProblem),
        Field("WaistLabel", WaistLabel),
        Field("WaistEdit", WaistEdit),
        Field("WaistUnit", WaistUnit),
        Field("WaistProblem", WaistProblem),
        Field("NoteLabel", NoteLabel),
        Field("OkButton", OkButton),
        Field("CancelButton", CancelButton),
        Handler("OkButtonClick", &TResultForm::OkButtonClick),
        Handler("CancelButtonClick", &TResultForm::CancelButtonClick),
    });
    // Without a birth date a result is judged by the age it was kept with,
    // and one added here has none: a child's would be judged as an adult's.
    if (!birthDate_ && !(existing && existing->AgeYears))
        NoteLabel->SetCaption("尚未設定出生日期，這筆結果將依成人標準判斷；兒童請先在紀錄視窗上方填出生日期與性別。");
    if (existing) {
        SetCaption("修改紀錄");
        DateEdit->SetText(existing->TakenAt.substr(0, 10));
        HeightEdit->SetText(TenthsText(existing->HeightTenths));
        WeightEdit->SetText(TenthsText(existing->WeightTenths));
        WaistEdit->SetText(existing->WaistTenths ? TenthsText(*existing->WaistTenths) : "");
    } else {
        DateEdit->SetText(DateText(Today()));
    }
}

void TResultForm::OkButtonClick(TObject *)
{
    entries_ = ReadPastEntries(DateEdit->Text(), HeightEdit->Text(), WeightEdit->Text(), WaistEdit->Text(), Today(),
                               birthDate_);
    const struct
    {
        TLabel *label;
        const String &problem;
        TEdit *entry;
    } shown[] = {
        {DateProblem, entries_.DateProblem, DateEdit},
        {HeightProblem, entries_.HeightProblem, HeightEdit},
        {WeightProblem, entries_.WeightProblem, WeightEdit},
        {WaistProblem, entries_.WaistProblem, WaistEdit},
    };
    // Every mistake is shown beside its entry and told to a screen reader,
    // and the first one takes the focus, so that it can be mended at once.
    String told;
    TEdit *first = nullptr;
    for (const auto &entry : shown) {
        entry.label->SetCaption(entry.problem);
        entry.label->SetHint(entry.problem);
        if (!entry.problem.empty()) {
            told += (told.empty() ? "" : "；") + entry.problem;
            if (!first)
                first = entry.entry;
        }
    }
    if (first) {
        first->SetFocus();
        Announce(told);
        return;
    }
    accepted_ = true;
    Close();
}

void TResultForm::CancelButtonClick(TObject *)
{
    Close();
}
