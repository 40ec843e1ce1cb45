// The message window of a run: the reading messages in a fixed-pitch font, closed with OK.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

class QPlainTextEdit;
class QPushButton;

class TFMemo : public QDialog {
  Q_OBJECT

 public:
  explicit TFMemo(QWidget* owner);

  // Replaces the text by `lignes`, one per line.
  void Remplit(const std::vector<std::string>& lignes);

  QPlainTextEdit* Memo = nullptr;
  QPushButton* BitBtn1 = nullptr;
};
