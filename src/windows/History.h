// The window of a person's kept results: a table of them, newest first, the
// picture of the index over time, and ways to delete them or take them away
// as a CSV file.
#pragma once

#include "Application.h"
#include "ExtCtrls.h"
#include "Grids.h"
#include "Records.h"
#include "StdCtrls.h"

class THistoryForm : public TForm
{
public:
    // Published: the form definition fills these fields and binds these handlers by name.
    TLabel *HeadingLabel = nullptr;
    TLabel *TableLabel = nullptr;
    TStringGrid *ResultsGrid = nullptr;
    TLabel *TrendLabel = nullptr;
    TPaintBox *TrendPicture = nullptr;
    TLabel *StatusLabel = nullptr;
    TButton *DeleteButton = nullptr;
    TButton *DeleteAllButton = nullptr;
    TButton *ExportButton = nullptr;
    TButton *CloseButton = nullptr;

    void DeleteButtonClick(TObject *Sender);
    void DeleteAllButtonClick(TObject *Sender);
    void ExportButtonClick(TObject *Sender);
    void CloseButtonClick(TObject *Sender);
    void TrendPicturePaint(TObject *Sender);
    void ResultsGridMoreRows(TObject *Sender);

    // The results of name in store; raises ERecordError when they cannot be read.
    THistoryForm(TComponent *owner, const String &name, TRecordStore &store);

private:
    void ReadRecords();
    void AddRows(std::vector<TRecord> page);
    // Shows, once a run, the store's word that the record could not be made private.
    void TellNotice();

    String name_;
    TRecordStore &store_;
    std::vector<TRecord> records_; // newest first, as the table lists them, as far as it has been read
    std::vector<TRecord> drawn_;   // the newest of them, which the picture draws
    long long newestSeen_ = 0;     // no result kept after the last reading has an id as small
};
