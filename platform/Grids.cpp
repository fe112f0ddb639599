#include "Grids.h"

#include <QHeaderView>
#include <QTableWidget>

#include <cstdio>
#include <cstdlib>

namespace {

// Far more rows than a screen shows, and room for a long record.
constexpr int kMaxRows = 1000000;
constexpr int kMaxCols = 100;

QTableWidget &table(const TStringGrid &grid)
{
    return *static_cast<QTableWidget *>(grid.Handle());
}

} // namespace

TStringGrid::TStringGrid(TComponent *owner, TControl *parent)
    : TControl(owner, new QTableWidget(ParentWidget(parent)), parent)
{
    QTableWidget &t = table(*this);
    t.setSelectionBehavior(QAbstractItemView::SelectRows);
    t.setSelectionMode(QAbstractItemView::SingleSelection);
    t.setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table for the next control, as it leaves every other.
    t.setTabKeyNavigation(false);
    t.setFocusPolicy(Qt::StrongFocus);
    t.verticalHeader()->hide();
    t.horizontalHeader()->setStretchLastSection(true);
    t.setWordWrap(false);
    t.setRowCount(0);
}

void TStringGrid::CheckCell(int col, int row) const
{
    if (col < 0 || col >= ColCount() || row < 0 || row >= RowCount()) {
        std::fprintf(stderr, "TStringGrid %s has no cell %d,%d: set ColCount and RowCount first\n", Name().c_str(),
                     col, row);
        std::abort();
    }
}

int TStringGrid::ColCount() const
{
    return table(*this).columnCount();
}

void TStringGrid::SetColCount(int count)
{
    table(*this).setColumnCount(count);
}

int TStringGrid::RowCount() const
{
    return table(*this).rowCount() + 1;
}

void TStringGrid::SetRowCount(int count)
{
    table(*this).setRowCount(std::max(0, count - 1));
}

String TStringGrid::Cell(int col, int row) const
{
    CheckCell(col, row);
    const QTableWidgetItem *item =
        row == 0 ? table(*this).horizontalHeaderItem(col) : table(*this).item(row - 1, col);
    return item ? item->text().toStdString() : String();
}

void TStringGrid::SetCell(int col, int row, const String &text)
{
    CheckCell(col, row);
    // An item shows its text as it is: it is never taken for markup.
    auto *item = new QTableWidgetItem(QString::fromStdString(text));
    if (row == 0)
        table(*this).setHorizontalHeaderItem(col, item);
    else
        table(*this).setItem(row - 1, col, item);
}

void TStringGrid::SetColWidth(int col, int width)
{
    CheckCell(col, 0);
    table(*this).setColumnWidth(col, width);
}

int TStringGrid::Row() const
{
    const QModelIndexList selected = table(*this).selectionModel()->selectedRows();
    return selected.isEmpty() ? 0 : selected.front().row() + 1;
}

void TStringGrid::SetRow(int row)
{
    if (row == 0) {
        table(*this).clearSelection();
        return;
    }
    CheckCell(0, row);
    table(*this).selectRow(row - 1);
}

const TPropertyTable &TStringGrid::Properties()
{
    static const TPropertyTable table = ExtendProperties<TStringGrid>(TControl::Properties(), {
        {"ColCount", [](TStringGrid &c, const TFormValue &v, TLoadContext &) {
             c.SetColCount(ReadIntegerIn(v, 1, kMaxCols));
         }},
        {"RowCount", [](TStringGrid &c, const TFormValue &v, TLoadContext &) {
             c.SetRowCount(ReadIntegerIn(v, 1, kMaxRows));
         }},
    });
    return table;
}
