// A bevel button: a push button with a one-pixel bevel whose icon and caption are placed
// as the dialogs lay them out: the icon at the top centre with the caption below it (the
// company buttons), or the icon at the leading edge with the caption centred (the
// "Corporation Information" buttons). A transparent one paints no face of its own, so the
// window's background shows through. A member of a control array carries its Index.
#pragma once

#include <QAbstractButton>
#include <QPoint>

namespace framework {

class BevelButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class IconPlace {
        Leading, // icon at the left edge, moved in by the offset; caption centred on the button
        Top,     // icon at the top centre, moved down by the offset; caption centred below it
    };

    explicit BevelButton(QWidget *parent, qint64 index = -1);
    const qint64 Index;

    void setIconPlace(IconPlace place, QPoint offset);
    void setTransparent(bool transparent);
    bool isTransparent() const { return transparent; }
    // A caption with a mnemonic ("&Sell"): the "&" is not drawn and the letter after it is
    // underlined as the platform shows mnemonics. Off by default: company names may hold
    // a "&" of their own.
    void setShowMnemonic(bool on) { showMnemonic = on; }
    // A small downward arrow at the bottom right, for a button whose press pops up a menu.
    void setMenuIndicator(bool on)
    {
        menuIndicator = on;
        update();
    }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    IconPlace iconPlace = IconPlace::Leading;
    QPoint iconOffset;
    bool transparent = false;
    bool showMnemonic = false;
    bool menuIndicator = false;
};

} // namespace framework
