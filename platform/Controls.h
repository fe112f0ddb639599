// The base of every visible control: where it sits, how it looks, and the
// toolkit widget behind it.
#pragma once

#include "Classes.h"
#include "Graphics.h"
#include "Properties.h"

#include <vector>

class QObject;
class QWidget;

// A key pressed in a control: its virtual-key code, which for a letter or
// a digit is the character's own code in capitals ('Z', '0'), and the
// modifiers held down with it. A handler that acts on the key sets it to 0,
// so that the control does nothing more with it.
using WORD = unsigned short;
using TShiftState = unsigned;
constexpr TShiftState ssShift = 1;
constexpr TShiftState ssAlt = 2;
constexpr TShiftState ssCtrl = 4;
constexpr WORD VK_BACK = 0x08;
constexpr WORD VK_RETURN = 0x0D;
constexpr WORD VK_INSERT = 0x2D;
constexpr WORD VK_DELETE = 0x2E;
using TKeyEvent = std::function<void(TObject *sender, WORD &key, TShiftState shift)>;

class TControl : public TComponent
{
public:
    ~TControl() override;

    TControl *Parent() const { return parent_; }
    void SetParent(TControl *parent);
    const std::vector<TControl *> &Controls() const { return controls_; }

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    virtual void SetBounds(int left, int top, int width, int height);

    bool Visible() const { return visible_; }
    void SetVisible(bool visible);

    // A disabled control shows so and takes no input, by any route.
    bool Enabled() const;
    void SetEnabled(bool enabled);

    // A control without a font of its own shows its parent's.
    const TFont &Font() const;
    void SetFont(const TFont &font);
    bool ParentFont() const { return parentFont_; }

    TColor Color() const { return color_; }
    void SetColor(TColor color);

    // A tip shown when the pointer rests on the control, as plain text.
    const String &Hint() const { return hint_; }
    void SetHint(const String &hint);

    int TabOrder() const { return tabOrder_; }
    void SetTabOrder(int order) { tabOrder_ = order; }
    virtual bool CanFocus() const { return false; }
    // Moves the keyboard focus here, as after a mistake in this entry.
    void SetFocus();
    // True while the control is the one of its window that has, or will
    // have when the window is next active, the keyboard focus.
    bool Focused() const;

    // Multiplies position, size and own font by factor, for this control and
    // every control inside it.
    virtual void ChangeScale(double factor);

    // Called once the definition has set every property, and again when a
    // property that changes the natural size changes afterwards.
    virtual void AdjustSize() {}

    // Called when the definition has set the control's own properties,
    // before the controls inside it are built.
    virtual void OwnPropertiesLoaded() {}

    // Called once the definition has set every property: the control takes
    // its final place and font, then each control inside it does the same.
    virtual void Loaded();

    QWidget *Handle() const { return widget_; }
    // The handle as the widget class that the control made it, so that a
    // control's code and a test say which widget they expect once, here,
    // rather than casting at every use. Only the class the control made is
    // right; the caller's file includes that class's header.
    template <class TWidget>
    TWidget *HandleAs() const
    {
        return static_cast<TWidget *>(widget_);
    }

    static const TPropertyTable &Properties();

protected:
    // widget is created inside parent's widget when parent is given, which
    // is cheaper than moving it there later.
    TControl(TComponent *owner, QWidget *widget, TControl *parent = nullptr);
    static QWidget *ParentWidget(TControl *parent) { return parent ? parent->widget_ : nullptr; }

    // The text that a label, button, group box or window shows. Each class
    // that has one makes these public and shows the text in CaptionChanged.
    const String &Caption() const { return caption_; }
    void SetCaption(const String &caption);
    virtual void CaptionChanged() {}

    // False until the definition has set every property.
    bool IsLoaded() const { return loaded_; }

    // Applies the font and its colour to the widget, once the control is loaded.
    void ApplyFont();
    void ApplyColor();
    // Resolves the colours again, this control's and those inside it, after
    // the desktop's palette changed.
    void ApplyColors();
    void StoreBounds(int left, int top, int width, int height);

private:
    void ParentFontChanged();

    QWidget *widget_;
    TControl *parent_ = nullptr;
    std::vector<TControl *> controls_;
    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool visible_ = true;
    TFont font_;
    bool parentFont_ = true;
    TColor color_ = clBtnFace;
    bool parentColor_ = true;
    int tabOrder_ = -1;
    String hint_;
    String caption_;
    bool loaded_ = false;
    bool paletteSet_ = false; // the widget has text colours of its own
};
