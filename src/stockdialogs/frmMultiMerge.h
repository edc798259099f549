// The multi-company "Merger" dialog: reads the candidates "a,b,c," from Window1::Desolve and
// leaves there the clicked company, the survivor (the two-company dialog answers the
// opposite way, with the company to dissolve).
#pragma once

#include "framework/Ref.h"
#include "infodialogs/ChoiceDialog.h"

#include <array>

class frmMultiMerge : public ChoiceDialog {
    Q_OBJECT
public:
    // Shows the dialog modally over the game window; returns once the player has chosen.
    // Does nothing while no game window is open.
    static void ShowModal();

    explicit frmMultiMerge(QWidget *parent = nullptr);

    // The company shown on company button j (1 to 4); 0 for a hidden button.
    framework::Array<qint64> myIndex = framework::Array<qint64>(5, 0);

    // ---- stockdialogs/frmMultiMerge_controls.cpp ----
    void Layout();
    void CreateControls();
    void _CreateControls0();
    QLabel *StaticText1 = nullptr;
    // Buttons 1 and 2 form the left column, 3 and 4 the right (0 unused).
    std::array<framework::BevelButton *, 5> BevelButton1{};
    framework::BevelButton *BevelButton2 = nullptr;

    // ---- stockdialogs/frmMultiMerge.cpp ----
    void BevelButton1_Action(framework::BevelButton *button);
    void BevelButton2_Action(framework::BevelButton *button);
    void Event_Open();
    void Event_Close();
};
