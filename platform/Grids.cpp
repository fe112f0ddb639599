#include "Grids.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>
#include <QTableView>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace {

// Far more rows than a screen shows, and room for a long record.
constexpr int kMaxRows = 1000000;
constexpr int kMaxCols = 100;

// The grid's texts, headings and cells, held as the view asks for them: a
// table of many thousand rows costs its texts alone, and only the rows in
// sight are ever laid out.
class TGridModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : rows_; }
    int columnCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : int(headings_.size()); }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
            return {};
        return cells_[std::size_t(index.row()) * headings_.size() + std::size_t(index.column())];
    }

    bool canFetchMore(const QModelIndex &parent) const override { return !parent.isValid() && More && Fetch; }
    void fetchMore(const QModelIndex &parent) override
    {
        if (canFetchMore(parent))
            Fetch();
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < int(headings_.size()))
            return headings_[std::size_t(section)];
        return QAbstractTableModel::headerData(section, orientation, role);
    }

    void Resize(int cols, int rows)
    {
        Measured = std::min(Measured, rows);
        if (cols != int(headings_.size()))
            Measured = 0;
        // Rows added or taken at the end are told to the view as such, so
        // that it keeps its selection and its place.
        if (!updating_ && cols == int(headings_.size()) && rows != rows_) {
            if (rows > rows_) {
                beginInsertRows({}, rows_, rows - 1);
                cells_.resize(std::size_t(cols) * std::size_t(rows));
                rows_ = rows;
                endInsertRows();
            } else {
                beginRemoveRows({}, rows, rows_ - 1);
                cells_.resize(std::size_t(cols) * std::size_t(rows));
                rows_ = rows;
                endRemoveRows();
            }
            return;
        }
        if (!updating_)
            beginResetModel();
        std::vector<QString> cells(std::size_t(cols) * std::size_t(rows));
        for (int r = 0; r < std::min(rows, rows_); ++r)
            for (int c = 0; c < std::min(cols, int(headings_.size())); ++c)
                cells[std::size_t(r) * std::size_t(cols) + std::size_t(c)] = Text(c, r);
        cells_.swap(cells);
        headings_.resize(std::size_t(cols));
        rows_ = rows;
        if (!updating_)
            endResetModel();
    }

    const QString &Text(int col, int row) const { return cells_[std::size_t(row) * headings_.size() + std::size_t(col)]; }

    void SetText(int col, int row, const QString &text)
    {
        cells_[std::size_t(row) * headings_.size() + std::size_t(col)] = text;
        Measured = std::min(Measured, row);
        if (!updating_)
            emit dataChanged(index(row, col), index(row, col));
    }

    void BeginUpdate()
    {
        if (!updating_++)
            beginResetModel();
    }

    void EndUpdate()
    {
        if (updating_ > 0 && !--updating_)
            endResetModel();
    }

    const QString &Heading(int col) const { return headings_[std::size_t(col)]; }

    void SetHeading(int col, const QString &text)
    {
        headings_[std::size_t(col)] = text;
        Measured = 0;
        emit headerDataChanged(Qt::Horizontal, col, col);
    }

    bool More = false;
    std::function<void()> Fetch;
    // The rows, from the first, whose texts the columns have been fitted
    // to, and the widths that fitted them: a long table filled a page at a
    // time measures only each page's rows. A row set again is measured
    // again; once none is measured, the widths start afresh.
    int Measured = 0;
    std::vector<int> Widths;

private:
    std::vector<QString> headings_;
    std::vector<QString> cells_;
    int rows_ = 0;
    int updating_ = 0;
};

// The virtual-key code of a key that a grid tells its handler of, or 0.
WORD virtualKey(int key)
{
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return WORD(key);
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Delete:
        return VK_DELETE;
    case Qt::Key_Insert:
        return VK_INSERT;
    case Qt::Key_Backspace:
        return VK_BACK;
    default:
        return 0;
    }
}

// The table's view, which offers its keys to the grid's handler first.
class TGridView : public QTableView
{
public:
    TGridView(QWidget *parent, TStringGrid &grid) : QTableView(parent), grid_(grid) {}

    // How wide a cell's text is drawn, as the view measures a column to
    // fit it, grid line included; option is the view's own for its items.
    int TextWidth(const QStyleOptionViewItem &option, const QModelIndex &index) const
    {
        return itemDelegate()->sizeHint(option, index).width() + (showGrid() ? 1 : 0);
    }
    QStyleOptionViewItem ItemOption() const
    {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        return option;
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        WORD key = event->isAutoRepeat() ? 0 : virtualKey(event->key());
        if (key && grid_.OnKeyDown) {
            const Qt::KeyboardModifiers held = event->modifiers();
            const TShiftState shift = (held & Qt::ShiftModifier ? ssShift : 0) | (held & Qt::AltModifier ? ssAlt : 0)
                                      | (held & Qt::ControlModifier ? ssCtrl : 0);
            const TKeyEvent &handler = grid_.OnKeyDown;
            Dispatch([&](TObject *sender) { handler(sender, key, shift); }, &grid_);
            if (!key) {
                event->accept();
                return;
            }
        }
        QTableView::keyPressEvent(event);
    }

private:
    TStringGrid &grid_;
};

QTableView &view(const TStringGrid &grid)
{
    return *grid.HandleAs<QTableView>();
}

TGridModel &model(const TStringGrid &grid)
{
    return *static_cast<TGridModel *>(view(grid).model());
}

} // namespace

TStringGrid::TStringGrid(TComponent *owner, TControl *parent)
    : TControl(owner, new TGridView(ParentWidget(parent), *this), parent)
{
    QTableView &v = view(*this);
    auto *rows = new TGridModel(&v);
    // The view asks for more rows when its last one comes into sight.
    rows->Fetch = [this] { Dispatch(OnMoreRows, this); };
    v.setModel(rows);
    v.setSelectionBehavior(QAbstractItemView::SelectRows);
    v.setSelectionMode(QAbstractItemView::SingleSelection);
    v.setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table for the next control, as it leaves every other.
    v.setTabKeyNavigation(false);
    v.setFocusPolicy(Qt::StrongFocus);
    v.verticalHeader()->hide();
    // Rows of one line each, all as high as the font's, so that none is
    // measured on its own.
    v.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    v.horizontalHeader()->setStretchLastSection(true);
    v.setWordWrap(false);
}

void TStringGrid::CheckCell(int col, int row) const
{
    if (col < 0 || col >= ColCount() || row < 0 || row >= RowCount())
        ProgrammingError("TStringGrid " + Name() + " has no cell " + std::to_string(col) + "," + std::to_string(row)
                         + ": set ColCount and RowCount first");
}

int TStringGrid::ColCount() const
{
    return model(*this).columnCount({});
}

void TStringGrid::SetColCount(int count)
{
    model(*this).Resize(count, RowCount() - 1);
}

int TStringGrid::RowCount() const
{
    return model(*this).rowCount({}) + 1;
}

void TStringGrid::SetRowCount(int count)
{
    model(*this).Resize(ColCount(), std::max(0, count - 1));
}

String TStringGrid::Cell(int col, int row) const
{
    CheckCell(col, row);
    return (row == 0 ? model(*this).Heading(col) : model(*this).Text(col, row - 1)).toStdString();
}

void TStringGrid::SetCell(int col, int row, const String &text)
{
    CheckCell(col, row);
    // A cell shows its text as it is: it is never taken for markup.
    if (row == 0)
        model(*this).SetHeading(col, QString::fromStdString(text));
    else
        model(*this).SetText(col, row - 1, QString::fromStdString(text));
}

void TStringGrid::SetColWidth(int col, int width)
{
    CheckCell(col, 0);
    view(*this).setColumnWidth(col, width);
}

void TStringGrid::FitToText()
{
    QTableView &v = view(*this);
    // The style's own row height leaves room for a larger font than the
    // grid's, which at a high resolution halves the rows in sight.
    const int margin = v.style()->pixelMetric(QStyle::PM_FocusFrameVMargin, nullptr, &v);
    v.verticalHeader()->setDefaultSectionSize(v.fontMetrics().height() + 2 * margin + 2);
    // The rows not yet measured widen the columns that the rows before them
    // fitted, each to its widest text, heading included; measuring asks the
    // model for those rows alone, and never for the next ones.
    TGridModel &rows = model(*this);
    const auto &grid = static_cast<const TGridView &>(v);
    const QHeaderView &header = *v.horizontalHeader();
    const QStyleOptionViewItem option = grid.ItemOption();
    const int from = rows.Measured, to = rows.rowCount({});
    rows.Widths.resize(std::size_t(ColCount()));
    for (int col = 0; col < ColCount(); ++col) {
        int &width = rows.Widths[std::size_t(col)];
        if (from == 0)
            width = header.sectionSizeHint(col);
        for (int row = from; row < to; ++row)
            width = std::max(width, grid.TextWidth(option, rows.index(row, col)));
        v.setColumnWidth(col, std::clamp(width, header.minimumSectionSize(), header.maximumSectionSize()));
    }
    rows.Measured = to;
}

void TStringGrid::BeginUpdate()
{
    model(*this).BeginUpdate();
}

void TStringGrid::EndUpdate()
{
    model(*this).EndUpdate();
}

int TStringGrid::Row() const
{
    const QModelIndexList selected = view(*this).selectionModel()->selectedRows();
    return selected.isEmpty() ? 0 : selected.front().row() + 1;
}

void TStringGrid::SetRow(int row)
{
    if (row == 0) {
        view(*this).clearSelection();
        return;
    }
    CheckCell(0, row);
    view(*this).selectRow(row - 1);
}

bool TStringGrid::MoreRows() const
{
    return model(*this).More;
}

void TStringGrid::SetMoreRows(bool more)
{
    model(*this).More = more;
    // A table whose last row is in sight already asks for more once its
    // geometry is next worked out.
    if (more)
        QMetaObject::invokeMethod(&view(*this), "updateGeometries", Qt::QueuedConnection);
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
        {"OnMoreRows", Event(&TStringGrid::OnMoreRows)},
    });
    return table;
}
