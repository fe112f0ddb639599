#include "Result.h"

#include "Accessibility.h"
#include "HistoryPicture.h"
#include "Words.h"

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
        String problem;
        TEdit *entry;
        const TMeasureEntry *measure;
    } shown[] = {
        {DateProblem, DateProblemText(entries_, birthDate_), DateEdit, nullptr},
        {HeightProblem, HeightProblemText(entries_.Height), HeightEdit, &entries_.Height},
        {WeightProblem, WeightProblemText(entries_.Weight), WeightEdit, &entries_.Weight},
        {WaistProblem, WaistProblemText(entries_.Waist), WaistEdit, &entries_.Waist},
    };
    // Every mistake is shown beside its entry and told to a screen reader,
    // and the first one takes the focus, so that it can be mended at once.
    // Entries that are right but had more than one decimal are shown as
    // they were rounded, and said so, before anything is kept: the user
    // saves again once they have seen what will be kept.
    String told;
    TEdit *first = nullptr;
    for (const auto &entry : shown) {
        const bool rounded = entries_.Valid() && entry.measure && entry.measure->Rounded;
        const String line = rounded ? RoundedText(*entry.measure) : entry.problem;
        entry.label->SetCaption(line);
        entry.label->SetHint(line);
        if (rounded)
            entry.entry->SetText(TenthsText(*entry.measure->Tenths));
        if (!line.empty()) {
            told += (told.empty() ? "" : "；") + line;
            if (!first)
                first = entry.entry;
        }
    }
    if (first) {
        first->SetFocus();
        Announce(entries_.Valid() ? told + "；確認後請再按「儲存」" : told);
        return;
    }
    accepted_ = true;
    Close();
}

void TResultForm::CancelButtonClick(TObject *)
{
    Close();
}
