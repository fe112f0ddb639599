// The window of a person's kept results: a table of them, newest first, the
// picture of the index over time, and ways to delete them or take them away
// as a CSV file.
#pragma once

#include "Application.h"
#include "ExtCtrls.h"
#include "Grids.h"
#include "Records.h"
#include "StdCtrls.h"

class TForm2 : public TForm
{
public:
    // Published: the form definition fills these fields and binds these handlers by name.
    TLabel *Label1 = nullptr;
    TLabel *Label2 = nullptr;
    TStringGrid *StringGrid1 = nullptr;
    TLabel *Label3 = nullptr;
    TPaintBox *PaintBox1 = nullptr;
    TLabel *Label4 = nullptr;
    TButton *Button1 = nullptr;
    TButton *Button2 = nullptr;
    TButton *Button3 = nullptr;
    TButton *Button4 = nullptr;

    void Button1Click(TObject *Sender);
    void Button2Click(TObject *Sender);
    void Button3Click(TObject *Sender);
    void Button4Click(TObject *Sender);
    void PaintBox1Paint(TObject *Sender);
    void StringGrid1MoreRows(TObject *Sender);

    // The results of name in store; raises ERecordError when they cannot be read.
    TForm2(TComponent *owner, const String &name, TRecordStore &store);

private:
    void ReadRecords();
    void AddRows(std::vector<TRecord> page);

    String name_;
    TRecordStore &store_;
    std::vector<TRecord> records_; // newest first, as the table lists them, as far as it has been read
    std::vector<TRecord> drawn_;   // the newest of them, which the picture draws
    long long newestSeen_ = 0;     // no result kept after the last reading has an id as small
};
