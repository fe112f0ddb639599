// The benchmarks weigh the window built from its definition against a twin
// built by hand in plain Qt; the ratios mean something only while the two
// are the same window. This compares them widget by widget.
#include "BMI.h"
#include "HandBuilt.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// What a widget shows, as far as the twin repeats it.
QString shownText(const QWidget &widget)
{
    if (const auto *label = qobject_cast<const QLabel *>(&widget))
        return label->text();
    if (const auto *edit = qobject_cast<const QLineEdit *>(&widget))
        return edit->text();
    if (const auto *button = qobject_cast<const QAbstractButton *>(&widget))
        return button->text();
    if (const auto *group = qobject_cast<const QGroupBox *>(&widget))
        return group->title();
    return {};
}

// A control that sizes itself to its text keeps only its designed position;
// the twin gives it its designed size, and the text decides the rest.
bool sizesItself(const TControl &control)
{
    if (const auto *label = dynamic_cast<const TLabel *>(&control))
        return label->AutoSize();
    if (const auto *edit = dynamic_cast<const TEdit *>(&control))
        return edit->AutoSize();
    return false;
}

// Colours are left out: the layer makes a design colour legible on the
// desktop's background, which the twin does not repeat.
void expectSameWidget(const TControl &control, const QWidget &twin, const QString &path)
{
    const QWidget &built = *control.Handle();
    const std::string where = path.toStdString();
    EXPECT_STREQ(twin.metaObject()->className(), built.metaObject()->className()) << where;
    if (sizesItself(control))
        EXPECT_EQ(twin.pos(), built.pos()) << where;
    else
        EXPECT_EQ(twin.geometry(), built.geometry()) << where;
    EXPECT_EQ(twin.isHidden(), built.isHidden()) << where;
    EXPECT_EQ(shownText(twin), shownText(built)) << where;
    EXPECT_EQ(twin.font().pixelSize(), built.font().pixelSize()) << where;
    EXPECT_EQ(twin.font().bold(), built.font().bold()) << where;
    if (const auto *label = qobject_cast<const QLabel *>(&built)) {
        EXPECT_EQ(static_cast<const QLabel &>(twin).wordWrap(), label->wordWrap()) << where;
    }
    if (const auto *edit = qobject_cast<const QLineEdit *>(&built)) {
        EXPECT_EQ(static_cast<const QLineEdit &>(twin).isReadOnly(), edit->isReadOnly()) << where;
        // A hint in an empty box is text on screen at the first paint too.
        EXPECT_EQ(static_cast<const QLineEdit &>(twin).placeholderText(), edit->placeholderText()) << where;
    }

    const std::vector<TControl *> &children = control.Controls();
    const auto twinChildren = twin.findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(std::size_t(twinChildren.size()), children.size()) << where << ": the twin has other widgets inside";
    for (std::size_t i = 0; i < children.size(); ++i)
        expectSameWidget(*children[i], *twinChildren[qsizetype(i)], path + "/" + QString::fromStdString(children[i]->Name()));
}

TEST(HandBuiltTwin, IsTheWindowThatTheDefinitionBuilds)
{
    TForm1 form(nullptr);
    const std::unique_ptr<QWidget> twin(BuildWindowByHand());
    EXPECT_EQ(twin->windowTitle(), form.Handle()->windowTitle());
    EXPECT_EQ(twin->size(), form.Handle()->size());
    EXPECT_EQ(twin->pos(), form.Handle()->pos());
    expectSameWidget(form, *twin, "Form1");
}

} // namespace
