// The "Choose A Corporation" dialog: leaves the chosen company (1 to 10) in Window1::SelectedCompany.
#pragma once

#include <QDialog>

class frmNewCompany : public QDialog {
    Q_OBJECT
public:
    // Shows the dialog modally; returns once the player has chosen.
    static void ShowModal();

    explicit frmNewCompany(QWidget *parent = nullptr);
};
