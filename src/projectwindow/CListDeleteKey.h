#pragma once

#include <QObject>

class QAbstractButton;
class QAbstractItemView;

// The Delete key (or Backspace) on a list does what the list's delete button does, question included, and only
// while that button is enabled.
class CListDeleteKey : public QObject
{
    Q_OBJECT

public:
    CListDeleteKey(QAbstractItemView& list, QAbstractButton& deleteButton);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractItemView& m_list;
    QAbstractButton& m_deleteButton;
};
