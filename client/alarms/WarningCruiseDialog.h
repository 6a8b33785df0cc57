#pragma once

#include "WarningCruisePopup.h"

#include <QPointer>

class DialogWarningCruise;

// The alarm pop-up as a session opens it: a DialogWarningCruise run window-modally, its
// answers passed on as the popup's own signals.
class WarningCruiseDialog : public WarningCruisePopup
{
    Q_OBJECT
public:
    WarningCruiseDialog();
    ~WarningCruiseDialog() override;

    void SetIpAddr(const QString &ip) override;
    void open(std::function<void()> finished) override;

    DialogWarningCruise *dialog() const;

private:
    QPointer<DialogWarningCruise> m_dialog;
};
