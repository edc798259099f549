// The two-company "Merger" dialog: reads the tied companies "a,b" from Window1::Desolve and
// leaves there the company NOT clicked, the one to dissolve (the multi-company dialog
// answers the opposite way, with the survivor; its caller reads each in its own sense).
#pragma once

#include "infodialogs/ChoiceDialog.h"

#include <array>

class QPainter;

class frmCompanyPicker : public ChoiceDialog {
    Q_OBJECT
public:
    // Shows the dialog modally over the game window; returns once the player has chosen.
    // Does nothing while no game window is open.
    static void ShowModal();

    explicit frmCompanyPicker(QWidget *parent = nullptr);

    // ---- stockdialogs/frmCompanyPicker_controls.cpp ----
    void Layout();
    void CreateControls();
    void _CreateControls0();
    QLabel *StaticText1 = nullptr;
    std::array<framework::BevelButton *, 2> BevelButton1{}; // 0 the first candidate, 1 the second
    framework::BevelButton *BevelButton2 = nullptr;

    // ---- stockdialogs/frmCompanyPicker.cpp ----
    void BevelButton1_Action(framework::BevelButton *button);
    void BevelButton2_Action(framework::BevelButton *button);
    void Event_Open();
    void Event_Paint(QPainter &g);
    void Event_Close();

protected:
    void paintEvent(QPaintEvent *event) override;
};
