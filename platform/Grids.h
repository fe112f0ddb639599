// A table of texts that the program fills: a row of headings, then rows of
// cells, of which the user selects one row at a time. A long table can be
// filled a page at a time, as the user reaches its end.
#pragma once

#include "Controls.h"

class TStringGrid : public TControl
{
public:
    explicit TStringGrid(TComponent *owner, TControl *parent = nullptr);

    int ColCount() const;
    void SetColCount(int count);
    // The rows, the headings' row included.
    int RowCount() const;
    // Rows added at the end or taken from it keep the selection and the
    // place the table is scrolled to.
    void SetRowCount(int count);
    // Row 0 holds the columns' headings.
    String Cell(int col, int row) const;
    void SetCell(int col, int row, const String &text);
    void SetColWidth(int col, int width);
    // Makes each column as wide as its widest text, heading included, and
    // each row one line of the grid's font high, at whatever resolution the
    // grid is shown; the last column takes the width left. Only the rows
    // set since the last fit are measured, so that a table filled a page
    // at a time costs each page what the first did: a column widens for
    // them, and narrows again only once the rows are all replaced or
    // taken away. Not between BeginUpdate and EndUpdate, whose rows are
    // not yet all there.
    void FitToText();
    // Between BeginUpdate and EndUpdate the grid is not redrawn for each
    // cell set, only once at the end, as a table of thousands is filled.
    void BeginUpdate();
    void EndUpdate();
    // The selected row, or 0 while none is.
    int Row() const;
    void SetRow(int row);
    // Whether more rows may follow the last one set. While they may, the
    // user's reaching the end of the table (scrolling, End, Page Down, the
    // accessibility bus) raises OnMoreRows, whose handler adds the next
    // rows and says whether still more follow.
    bool MoreRows() const;
    void SetMoreRows(bool more);
    TNotifyEvent OnMoreRows;
    // A key pressed while the table has the focus, before the table moves
    // its selection with it; a key held down is told once, not at each of
    // its repeats, so that holding a key that changes the record cannot run
    // through it. Told are letters, digits, Enter, Delete, Insert and
    // Backspace.
    TKeyEvent OnKeyDown;

    bool CanFocus() const override { return true; }
    static const TPropertyTable &Properties();
    static const char *ClassName() { return "TStringGrid"; }

private:
    void CheckCell(int col, int row) const;
};
