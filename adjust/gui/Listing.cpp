/*
 * Builds a read-only text window with no line wrapping, both scroll bars always shown, and an OK
 * button centred below it that closes the dialog with Modal_OK. Remplit replaces the whole text in
 * one call.
 */
#include "Listing.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "Fenetres.h"
#include "Revue_Residus.h"

TFMemo::TFMemo(QWidget* owner) : QDialog(owner) {
  setObjectName("FMemo");
  setWindowTitle("Quilom");
  setFont(plateforme::Police_Fenetre());
  resize(503, 361);

  Memo = new QPlainTextEdit(this);
  Memo->setObjectName("Memo");
  Memo->setReadOnly(true);
  Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo->setFont(plateforme::Police_Fixe());

  BitBtn1 = plateforme::Bouton_Standard(plateforme::Genre_Bouton::OK, {}, this);
  BitBtn1->setObjectName("BitBtn1");
  BitBtn1->setDefault(true);
  connect(BitBtn1, &QPushButton::clicked, this, [this] { done(Modal_OK); });

  auto* disposition = new QVBoxLayout(this);
  disposition->addWidget(Memo, 1);
  auto* bas = new QHBoxLayout;
  bas->addStretch();
  bas->addWidget(BitBtn1);
  bas->addStretch();
  disposition->addLayout(bas);
}

void TFMemo::Remplit(const std::vector<std::string>& lignes) {
  QString texte;
  for (size_t i = 0; i < lignes.size(); ++i) {
    // A newline goes only between lines, so the text has no trailing newline; an empty vector
    // leaves the window empty.
    if (i > 0) texte += '\n';
    texte += plateforme::Q(lignes[i]);
  }
  Memo->setPlainText(texte);
}
