// Modal dialog frmCompanyPicker. Reads and answers through Window1: :current()->Desolve:the two tied companies 'a,b'; leaves the company NOT clicked (to dissolve).
#pragma once

#include <QDialog>

class frmCompanyPicker : public QDialog {
    Q_OBJECT
public:
    // Shows the dialog modally; returns once the player has chosen.
    static void ShowModal();

    explicit frmCompanyPicker(QWidget *parent = nullptr);
};
