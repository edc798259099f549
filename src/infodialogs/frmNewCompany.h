// Modal dialog frmNewCompany. Reads and answers through Window1: :current()->SelectedCompany:leaves the chosen company 1 to 10.
#pragma once

#include <QDialog>

class frmNewCompany : public QDialog {
    Q_OBJECT
public:
    // Shows the dialog modally; returns once the player has chosen.
    static void ShowModal();

    explicit frmNewCompany(QWidget *parent = nullptr);
};
