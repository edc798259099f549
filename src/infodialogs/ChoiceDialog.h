// What the two merger dialogs and the company choice dialog share: a movable modal dialog
// of fixed size, centred over the game window, with no close box, that the player leaves
// only by clicking a company; company buttons with the logo above the name; the
// "Corporation Information" button; the theme's background colour.
#pragma once

#include "framework/BevelButton.h"

#include <QDialog>
#include <QLabel>

class Window1;

class ChoiceDialog : public QDialog {
    Q_OBJECT
public:
    // Closes the dialog once a choice has been written; the caller's ShowModal returns.
    virtual void Close();

    // The game window the dialog was opened over (also when that game has just been ended
    // from the network and is no longer current), else the open one; a dialog opened
    // without one fails as a missing object.
    Window1 &gameWindow() const;

protected:
    ChoiceDialog(QWidget *parent, const QString &name);

    // The window settings: title and content size; not resizable.
    void applyWindowSettings(const QString &title, int width, int height);

    // One line per control in each dialog's layout (<Dialog>_controls.cpp).
    QLabel *makeLabel(const char *name, const QRect &place, const QString &text, int pixelSize, Qt::Alignment align);
    // A company button: element `index` of the control array BevelButton1, captioned
    // "Company" in bold until the dialog's Open fills it.
    framework::BevelButton *makeCompanyButton(qint64 index, const QRect &place);
    // BevelButton2, "Corporation Information" with the address-book icon 20 pixels in.
    framework::BevelButton *makeInformationButton(const QRect &place);

    // Shows the company on the button: its logo, and its name below it in plain text.
    static void showCompany(framework::BevelButton *button, qint64 company);

    // Switches the theme's background on, unless the player has removed the theme.
    void switchThemeBackground();

    // Once its game is over (called here or by another machine), a dialog changes, logs and
    // sends nothing: each of its buttons only closes it. Closes the dialog then and answers
    // true; answers false while the game goes on.
    bool closeIfGameOver();

    // A choice dialog cannot be dismissed: Esc and the window manager's close do nothing.
    void reject() override;
    void closeEvent(QCloseEvent *event) override;

private:
    bool closing = false;
};
