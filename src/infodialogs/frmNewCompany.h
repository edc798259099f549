// The "Choose A Corporation" dialog: the local player picks the company a tile founds among
// those not active; leaves the chosen company (1 to 10) in Window1::SelectedCompany.
#pragma once

#include "infodialogs/ChoiceDialog.h"

#include <array>

class QPainter;

class frmNewCompany : public ChoiceDialog {
    Q_OBJECT
public:
    // Shows the dialog modally over the game window; returns once the player has chosen.
    // Does nothing while no game window is open.
    static void ShowModal();

    explicit frmNewCompany(QWidget *parent = nullptr);

    // ---- infodialogs/frmNewCompany_controls.cpp ----
    void Layout();
    void CreateControls();
    void _CreateControls0();
    // Button n stands for company n (0 unused).
    std::array<framework::BevelButton *, 11> BevelButton1{};
    framework::BevelButton *BevelButton2 = nullptr;

    // ---- infodialogs/frmNewCompany.cpp ----
    void BevelButton1_Action(framework::BevelButton *button);
    void BevelButton2_Action(framework::BevelButton *button);
    void Event_Open();
    void Event_Paint(QPainter &g);
    void Event_Close();

protected:
    void paintEvent(QPaintEvent *event) override;
};
