// The window of a person's kept results: who they are (sex and birth date,
// which the user may set), a table of the results, newest first, each
// judged by the person's age on its own day, the picture of them, and ways
// to delete them or take them away as a CSV file. Another person's record
// can be looked at from here, and a person renamed, deleted with all their
// results, or merged into another; the main window asks the window,
// once it is closed, whom its person has become.
#pragma once

#include "Application.h"
#include "ExtCtrls.h"
#include "Grids.h"
#include "Judging.h"
#include "MeasureChart.h"
#include "PastEntries.h"
#include "Records.h"
#include "RecordsImport.h"
#include "StdCtrls.h"

#include <map>

struct TReport;

class THistoryForm : public TForm
{
public:
    // Published: the form definition fills these fields and binds these handlers by name.
    TLabel *HeadingLabel = nullptr;
    TLabel *PeopleLabel = nullptr;
    TComboBox *PeopleBox = nullptr;
    TButton *RenameButton = nullptr;
    TButton *DeletePersonButton = nullptr;
    TButton *MergeButton = nullptr;
    TLabel *SexLabel = nullptr;
    TRadioButton *MaleButton = nullptr;
    TRadioButton *FemaleButton = nullptr;
    TLabel *BirthLabel = nullptr;
    TEdit *BirthDateEdit = nullptr;
    TButton *FactsButton = nullptr;
    TLabel *BirthProblem = nullptr;
    TLabel *GoalLabel = nullptr;
    TEdit *GoalEdit = nullptr;
    TComboBox *GoalUnitBox = nullptr;
    TLabel *GoalDateLabel = nullptr;
    TEdit *GoalDateEdit = nullptr;
    TButton *GoalButton = nullptr;
    TLabel *GoalProblem = nullptr;
    TLabel *TableLabel = nullptr;
    TStringGrid *ResultsGrid = nullptr;
    TLabel *TrendLabel = nullptr;
    TLabel *MeasureLabel = nullptr;
    TComboBox *MeasureBox = nullptr;
    TButton *PrintButton = nullptr;
    TButton *PdfButton = nullptr;
    TPaintBox *TrendPicture = nullptr;
    TLabel *FiguresLabel = nullptr;
    TLabel *StatusLabel = nullptr;
    TButton *DeleteButton = nullptr;
    TButton *UndoButton = nullptr;
    TButton *DeleteAllButton = nullptr;
    TButton *AddButton = nullptr;
    TButton *EditButton = nullptr;
    TButton *ImportButton = nullptr;
    TButton *ExportButton = nullptr;
    TButton *BatchButton = nullptr;
    TButton *CloseButton = nullptr;

    void PeopleBoxChange(TObject *Sender);
    void RenameButtonClick(TObject *Sender);
    void DeletePersonButtonClick(TObject *Sender);
    void MergeButtonClick(TObject *Sender);
    void MeasureBoxChange(TObject *Sender);
    void PrintButtonClick(TObject *Sender);
    void PdfButtonClick(TObject *Sender);
    void FactsButtonClick(TObject *Sender);
    void GoalButtonClick(TObject *Sender);
    void DeleteButtonClick(TObject *Sender);
    void UndoButtonClick(TObject *Sender);
    void DeleteAllButtonClick(TObject *Sender);
    void AddButtonClick(TObject *Sender);
    void EditButtonClick(TObject *Sender);
    void ImportButtonClick(TObject *Sender);
    void ExportButtonClick(TObject *Sender);
    // Assesses a class's CSV file into another (HistoryBatch.cpp).
    void BatchButtonClick(TObject *Sender);
    void CloseButtonClick(TObject *Sender);
    void TrendPicturePaint(TObject *Sender);
    void ResultsGridMoreRows(TObject *Sender);
    void ResultsGridKeyDown(TObject *Sender, WORD &Key, TShiftState Shift);

    // The results of the person with the id in store, or, with an id of 0,
    // of a person of that name whom the record does not hold yet (made by
    // the first change); raises ERecordError when they cannot be read.
    THistoryForm(TComponent *owner, long long personId, const String &name, TRecordStore &store);

    // Whose results those of the person with the id are now: theirs, those
    // of the person they were merged into, or nobody's (0) once the person
    // was deleted. Of the person opened with an id of 0, the id the window
    // made them with at their first change, else 0.
    long long Successor(long long personId) const;

private:
    // Shows the person: the facts, the table and the picture.
    void ShowPerson(long long personId, const String &name);
    // The id of the person shown, making them in the record where they are
    // not there yet, for a change.
    long long PersonToChange();
    void ShowFacts();
    // The goal's entries as the record keeps it (HistoryGoal.cpp).
    void ShowGoal();
    // Offers the goal's entries to an adult with a height, or says why
    // not; and the figures over time beside the chart.
    void OfferGoal();
    void ShowFigures();
    // What the goal's checks are told of the person shown.
    TGoalContext GoalContext() const;
    void ShowGoalProblem(const String &reason);
    // Shows why a birth date is refused beside its entry, which keeps the
    // focus; an empty reason clears it.
    void ShowBirthProblem(const String &reason);
    // Enables what acts on the person shown by whether the record holds
    // them, and merging by whether it holds anyone else.
    void EnablePersonButtons();
    // The person shown after the one shown has gone: the first the record
    // holds, else, as a person it does not hold yet, someone of the name.
    void ShowSomeone(const String &name);
    // The results deleted one by one from the person gone now belong to
    // into, or, where into is 0, can no longer be put back.
    void Reassign(long long gone, long long into);
    // Shows the picture of the measure chosen, in lines and in words.
    void ShowPicture();
    void ListPeople();
    void ReadRecords(bool fromFirstPage = false);
    // Enables or disables a button by what the record holds. A button that
    // had the focus hands it to the table when disabled, not to the next
    // button in tab order, where a repeated Enter might delete everything.
    void EnableButton(TButton *button, bool enabled);
    void AddRows(std::vector<TRecord> page);
    // Each result of the table, judged again by what is known of the person now.
    void JudgeAll();
    // The result of the selected row, or nullptr (and the user told why).
    const TRecord *Chosen(const String &what);
    // A result from a past result's entries, judged by what is known of the
    // person, in place of existing when one is given.
    TRecord FromEntries(const TPastEntries &entries, const TRecord *existing) const;
    // Reads the record again and selects the result with that id.
    void ShowChanged(long long id);
    // Asks in the save dialog captioned title where to save a file of kind
    // ("CSV", "PDF", also its extension), offering file in the documents
    // folder; the path chosen, or nullopt when the user cancelled.
    std::optional<String> AskWhereToSave(const String &title, const String &kind, const String &file);
    // Asks, under title, for a CSV file to read, starting in the documents
    // folder; the path chosen, or nullopt when the user cancelled.
    std::optional<String> AskWhichCsv(const String &title);
    void Tell(const String &line);
    // The report of the person shown, as it is printed or saved.
    TReport Report(const TDate &today) const;
    // Reads bytes, the file to import named file, by what its columns hold:
    // a header of the program's own names at once, any other through the
    // mapping step, which starts from the choice made before for the same
    // header and remembers the one made now; nullopt where the user left
    // the step.
    std::optional<TRecordsImport> ReadImport(const String &file, const String &bytes);
    // Shows, once a run, the store's word that the record could not be made private.
    void TellNotice();

    long long personId_ = 0; // 0 until the record holds the person shown
    long long madeId_ = 0;   // the id made for the person opened without one
    // Each person merged away or deleted while the window is open, and
    // whom their results went to (0 for nobody).
    std::map<long long, long long> successors_;
    String name_;
    TRecordStore &store_;
    TPersonFacts facts_;
    std::optional<TGoal> goal_;
    std::vector<TPersonEntry> people_; // those of PeopleBox, in its order
    std::vector<TRecord> records_; // newest first, as the table lists them, as far as it has been read
    std::vector<TVerdict> verdicts_; // of each of records_
    std::size_t drawn_ = 0;          // how many of the newest the picture draws
    bool latestOnly_ = false;        // the record holds older results than the picture draws
    THistoryMeasure measure_ = THistoryMeasure::Bmi;
    std::vector<THistoryMeasure> offered_; // the charts MeasureBox offers, in its order
    long long newestSeen_ = 0;       // no result kept after the last reading has an id as small
    // The results deleted one by one while the window is open, with whose
    // they were, the latest last: 「復原」 puts them back in turn.
    struct TDeleted
    {
        long long PersonId;
        String Name;
        TRecord Record;
    };
    std::vector<TDeleted> deleted_;
};

// The report of an import of which kept results were kept: how many, those
// skipped as kept already, the encoding where it was not UTF-8, the columns
// passed over, where heights came from, and the figures rounded.
String ImportReport(const TRecordsImport &read, int kept);
