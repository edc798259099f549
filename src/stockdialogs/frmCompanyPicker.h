// The two-company "Merger" dialog: reads the tied companies "a,b" from Window1::Desolve and leaves there the company NOT clicked, the one to dissolve.
#pragma once

#include <QDialog>

class frmCompanyPicker : public QDialog {
    Q_OBJECT
public:
    // Shows the dialog modally; returns once the player has chosen.
    static void ShowModal();

    explicit frmCompanyPicker(QWidget *parent = nullptr);
};
