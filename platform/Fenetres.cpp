#include "Fenetres.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLibraryInfo>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QTranslator>
#include <system_error>

#include "Formate.h"
#include "Garde_Sorties.h"
#include <cmath>

namespace plateforme {

bool Prepare_Application(QApplication& application, const QString& titre) {
  application.setApplicationName(titre);
  auto* traduction = new QTranslator(&application);
  const QLocale francais(QLocale::French, QLocale::France);
  for (const QString& dossier : {application.applicationDirPath() + "/translations",
                                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)})
    if (traduction->load(francais, "qtbase", "_", dossier)) {
      application.installTranslator(traduction);
      return true;
    }
  delete traduction;
  return false;
}

QFont Police_Fenetre(const QString& famille) {
  if (QFontDatabase::hasFamily(famille)) {
    QFont f(famille);
    f.setPointSizeF(QApplication::font().pointSizeF());
    return f;
  }
  return QApplication::font();
}

bool Chasse_Fixe(const QFont& police) {
  const QFontMetricsF m(police);
  const qreal etroit = m.horizontalAdvance(QStringLiteral("iiii")), large = m.horizontalAdvance(QStringLiteral("WWWW"));
  return large > 0 && std::fabs(large - etroit) <= 0.01 * large;
}

QFont Police_Fixe(const QString& famille, double points) {
  auto taille = [points](QFont f) {
    if (points > 0) f.setPointSizeF(points);
    return f;
  };
  if (QFontDatabase::hasFamily(famille)) {
    QFont f = taille(QFont(famille));
    f.setStyleHint(QFont::TypeWriter);
    if (Chasse_Fixe(f)) return f;
  }
  const QFont systeme = taille(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  if (Chasse_Fixe(systeme)) return systeme;
  // The families that say they are fixed-pitch first, then any other.
  const QStringList familles = QFontDatabase::families();
  for (bool annoncee : {true, false})
    for (const QString& nom : familles) {
      if (QFontDatabase::isFixedPitch(nom) != annoncee || QFontDatabase::isPrivateFamily(nom)) continue;
      const QFont f = taille(QFont(nom));
      if (Chasse_Fixe(f)) return f;
    }
  return systeme;
}

QPushButton* Bouton_Standard(Genre_Bouton genre, const QString& texte, QWidget* parent) {
  QStyle::StandardPixmap icone = QStyle::SP_DialogOkButton;
  QString legende;
  switch (genre) {
    case Genre_Bouton::OK:
      icone = QStyle::SP_DialogOkButton;
      legende = "OK";
      break;
    case Genre_Bouton::Annuler:
      icone = QStyle::SP_DialogCancelButton;
      legende = "Annuler";
      break;
    case Genre_Bouton::Abandon:
      // The platform draws no icon of its own for an abort: it is a cancel.
      icone = QStyle::SP_DialogCancelButton;
      legende = "Abandon";
      break;
    case Genre_Bouton::Fermer:
      icone = QStyle::SP_DialogCloseButton;
      legende = "&Fermer";
      break;
    case Genre_Bouton::Reessayer:
      icone = QStyle::SP_BrowserReload;
      legende = "&Réessayer";
      break;
    case Genre_Bouton::Oui:
      icone = QStyle::SP_DialogYesButton;
      legende = "&Oui";
      break;
    case Genre_Bouton::Non:
      icone = QStyle::SP_DialogNoButton;
      legende = "&Non";
      break;
  }
  auto* b = new QPushButton(texte.isEmpty() ? legende : texte, parent);
  b->setIcon(b->style()->standardIcon(icone, nullptr, b));
  return b;
}

void Prepare_Dialogue_Fichier(QFileDialog& dialogue, const QString& titre, const QString& filtre,
                              const QString& dossier, bool existant, const QString& suffixe) {
  dialogue.setWindowTitle(titre.isEmpty() ? (existant ? QString("Ouvrir") : QString("Enregistrer sous")) : titre);
  dialogue.setNameFilter(filtre);
  dialogue.setDirectory(dossier);
  dialogue.setDefaultSuffix(suffixe);
  dialogue.setAcceptMode(existant ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  dialogue.setFileMode(existant ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  // The labels of the toolkit's own dialog (the platform's dialogs speak its language).
  dialogue.setLabelText(QFileDialog::LookIn, "Regarder dans :");
  dialogue.setLabelText(QFileDialog::FileName, "Nom du fichier :");
  dialogue.setLabelText(QFileDialog::FileType, "Type :");
  dialogue.setLabelText(QFileDialog::Accept, existant ? "&Ouvrir" : "&Enregistrer");
  dialogue.setLabelText(QFileDialog::Reject, "Annuler");
}

bool Question_Oui_Non(QWidget* parent, const QString& titre, const QString& texte) {
  QMessageBox boite(QMessageBox::Question, titre, texte, QMessageBox::Yes | QMessageBox::No, parent);
  boite.button(QMessageBox::Yes)->setText("&Oui");
  boite.button(QMessageBox::No)->setText("&Non");
  boite.setDefaultButton(QMessageBox::Yes);
  return boite.exec() == QMessageBox::Yes;
}

bool Confirme_Remplacement(QWidget* parent, const QString& titre, const std::filesystem::path& chemin) {
  std::error_code ec;
  if (!std::filesystem::exists(chemin, ec)) return true;
  QMessageBox boite(QMessageBox::Question, titre,
                    Q(Formate(Question_Remplacement, {chemin.lexically_normal().string()})),
                    QMessageBox::Yes | QMessageBox::No, parent);
  boite.button(QMessageBox::Yes)->setText("&Oui");
  boite.button(QMessageBox::No)->setText("&Non");
  boite.setDefaultButton(QMessageBox::No);
  return boite.exec() == QMessageBox::Yes;
}

void Message(QWidget* parent, const QString& titre, const QString& texte, QMessageBox::Icon icone) {
  QMessageBox boite(icone, titre, texte, QMessageBox::Ok, parent);
  boite.exec();
}

}  // namespace plateforme
