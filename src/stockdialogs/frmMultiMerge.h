// The multi-company "Merger" dialog: reads the candidates "a,b,c," from Window1::Desolve and leaves there the clicked company, the survivor.
#pragma once

#include <QDialog>

class frmMultiMerge : public QDialog {
    Q_OBJECT
public:
    // Shows the dialog modally; returns once the player has chosen.
    static void ShowModal();

    explicit frmMultiMerge(QWidget *parent = nullptr);
};
