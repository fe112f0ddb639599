// How colours and fonts become Qt's: system colours resolved on the
// desktop's palette, and each typeface the program names replaced by the
// installed faces that stand in for it.
#include "GraphicsQt.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QPalette>
#include <QStringList>

#include <algorithm>
#include <map>
#include <vector>

namespace {

// The desktop has no roles for window borders or caption gradients, so each
// system colour takes the palette role that plays its part on this desktop.
// Inactive borders share the 3-D face colour of dialogs, which is the
// palette's window background; the caption gradient is the accent colour.
QPalette::ColorRole systemColorRole(TColor color)
{
    switch (color) {
    case clWindowText:
        return QPalette::WindowText;
    case clBtnFace:
    case clInactiveBorder:
        return QPalette::Window;
    case clGradientActiveCaption:
        return QPalette::Highlight;
    default:
        return QPalette::WindowText;
    }
}

// The program's typefaces, as it described them when it started.
std::map<String, QStringList> substitutes;
QStringList fallbacks;

QStringList toFamilies(const std::vector<String> &names)
{
    QStringList families;
    for (const String &name : names)
        families.append(QString::fromStdString(name));
    return families;
}

QStringList familiesFor(const String &name)
{
    if (const auto found = substitutes.find(name); found != substitutes.end())
        return found->second;
    const QString family = QString::fromStdString(name);
    if (family == QStringLiteral("MS Sans Serif")) {
        // A fixed Latin face, whatever the locale: the desktop's own font
        // resolves through the locale, to a Chinese face with taller digits
        // under zh_TW, and the window would grow with it. The desktop's font
        // stands in where that face is missing; it may be named by an alias
        // such as "Sans Serif", and the typeface the alias resolves to is
        // what a fallback list needs. Resolving it means matching fonts, so
        // it is done once; the program's fallbacks are added at each call,
        // as a later SetTypefaces may change them.
        static const QStringList latin =
            QStringList{QStringLiteral("DejaVu Sans"),
                        QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family()};
        QStringList families = latin + fallbacks;
        families.removeDuplicates();
        return families;
    }
    return QStringList{family} + fallbacks;
}

} // namespace

QColor ToQColor(TColor color)
{
    if ((color & 0xFF000000u) == 0xFF000000u)
        return QGuiApplication::palette().color(QPalette::Active, systemColorRole(color));
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

void SetTypefaces(const std::map<String, std::vector<String>> &faces, const std::vector<String> &after)
{
    fallbacks = toFamilies(after);
    substitutes.clear();
    for (const auto &[face, standIns] : faces) {
        QStringList families = toFamilies(standIns) + fallbacks;
        families.removeDuplicates();
        substitutes[face] = families;
    }
}

QFont ToQFont(const TFont &font)
{
    QFont result;
    result.setFamilies(familiesFor(font.Name));
    result.setPixelSize(std::max(1, font.Height));
    result.setBold(font.Style.Bold);
    result.setItalic(font.Style.Italic);
    result.setUnderline(font.Style.Underline);
    result.setStrikeOut(font.Style.StrikeOut);
    return result;
}

