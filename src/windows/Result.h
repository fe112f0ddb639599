// The window in which a past result is added to a person's record, or a
// kept one corrected: its day, height, weight and waist, each mistake named
// beside its entry, and nothing taken until every entry is right.
#pragma once

#include "Application.h"
#include "PastEntries.h"
#include "Records.h"
#include "StdCtrls.h"

class TResultForm : public TForm
{
public:
    // Published: the form definition fills these fields and binds these handlers by name.
    TLabel *DateLabel = nullptr;
    TEdit *DateEdit = nullptr;
    TLabel *DateProblem = nullptr;
    TLabel *HeightLabel = nullptr;
    TEdit *HeightEdit = nullptr;
    TLabel *HeightUnit = nullptr;
    TLabel *HeightProblem = nullptr;
    TLabel *WeightLabel = nullptr;
    TEdit *WeightEdit = nullptr;
    TLabel *WeightUnit = nullptr;
    TLabel *WeightProblem = nullptr;
    TLabel *WaistLabel = nullptr;
    TEdit *WaistEdit = nullptr;
    TLabel *WaistUnit = nullptr;
    TLabel *WaistProblem = nullptr;
    TLabel *NoteLabel = nullptr;
    TButton *OkButton = nullptr;
    TButton *CancelButton = nullptr;

    void OkButtonClick(TObject *Sender);
    void CancelButtonClick(TObject *Sender);

    // A new result, dated today, when existing is nullptr; else that
    // result's entries, to be corrected. A day before birthDate is refused.
    TResultForm(TComponent *owner, const std::optional<TDate> &birthDate, const TRecord *existing = nullptr);

    // Whether the user saved entries that are all right; then Entries holds them.
    bool Accepted() const { return accepted_; }
    const TPastEntries &Entries() const { return entries_; }

private:
    std::optional<TDate> birthDate_;
    TPastEntries entries_;
    bool accepted_ = false;
};
