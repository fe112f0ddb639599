// The drop-down list: texts that the program fills and the user chooses
// from, heard only when the user makes the choice.
#include "StdCtrls.h"

#include "AccessibilityQt.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace {

QComboBox *newComboBoxWidget(QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    // Marked before anything can ask assistive technology about it, so that
    // it is named by its label as an edit box is (AccessibilityRoles.cpp).
    SetAccessibleRole(*combo, QAccessible::ComboBox);
    return combo;
}

} // namespace

TComboBox::TComboBox(TComponent *owner, TControl *parent)
    : TControl(owner, newComboBoxWidget(ParentWidget(parent)), parent)
{
    auto *combo = HandleAs<QComboBox>();
    combo->setEditable(false);
    combo->setFocusPolicy(Qt::StrongFocus);
    // Every route that changes the choice, a click in the list, an arrow key,
    // a letter typed, the mouse wheel or a key that assistive technology
    // sends into the opened list, ends in this one signal; the program's own
    // changes are told apart by the flag that it sets around them. Qt's
    // signal for the user's choice alone is raised for the chosen item too,
    // which is no change.
    QObject::connect(combo, &QComboBox::currentIndexChanged, combo, [this](int) {
        if (!settingItems_ && IsLoaded())
            Dispatch(OnChange, this);
    });
}

std::vector<String> TComboBox::Items() const
{
    const auto *combo = HandleAs<QComboBox>();
    std::vector<String> items;
    items.reserve(std::size_t(combo->count()));
    for (int i = 0; i < combo->count(); ++i)
        items.push_back(combo->itemText(i).toStdString());
    return items;
}

void TComboBox::SetItems(const std::vector<String> &items)
{
    auto *combo = HandleAs<QComboBox>();
    QStringList texts;
    texts.reserve(qsizetype(items.size()));
    for (const String &item : items)
        texts.push_back(QString::fromStdString(item));
    settingItems_ = true;
    combo->clear();
    // A list without an editable line chooses its first item as it is
    // filled; the program says which, if any, is chosen.
    combo->addItems(texts);
    combo->setCurrentIndex(-1);
    settingItems_ = false;
}

int TComboBox::ItemIndex() const
{
    return HandleAs<QComboBox>()->currentIndex();
}

void TComboBox::SetItemIndex(int index)
{
    auto *combo = HandleAs<QComboBox>();
    if (index < -1 || index >= combo->count())
        ProgrammingError("TComboBox " + Name() + " has no item " + std::to_string(index) + " of "
                         + std::to_string(combo->count()) + ": set Items first, or -1 for none");
    settingItems_ = true;
    combo->setCurrentIndex(index);
    settingItems_ = false;
}

String TComboBox::Text() const
{
    return HandleAs<QComboBox>()->currentText().toStdString();
}

void TComboBox::AdjustSize()
{
    // The list keeps its designed height, but is never shorter than the
    // style needs for one line of its font, or the chosen text would be cut.
    // That is asked of the style directly: the list's own hint never goes
    // below a line of a 14-pixel font, which in a window scaled down to fit
    // a small screen would stand over the controls below it.
    auto *box = HandleAs<QComboBox>();
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.frame = box->hasFrame();
    const QSize line(0, QFontMetrics(box->font()).height());
    const int least = box->style()->sizeFromContents(QStyle::CT_ComboBox, &option, line, box).height();
    if (Height() < least)
        SetBounds(Left(), Top(), Width(), least);
}

const TPropertyTable &TComboBox::Properties()
{
    static const TPropertyTable table = ExtendProperties<TComboBox>(TControl::Properties(), {
        {"OnChange", Event(&TComboBox::OnChange)},
    });
    return table;
}
