#include "Fenetres.h"

#include <QApplication>
#include <QEvent>
#include <QFileSystemModel>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTranslator>
#include <QWindow>
#include <algorithm>
#include <system_error>

#include "Formate.h"
#include "Garde_Sorties.h"
#include <cmath>

namespace plateforme {

QLocale Francais() { return QLocale(QLocale::French, QLocale::France); }

bool Prepare_Application(QApplication& application, const QString& titre) {
  application.setApplicationName(titre);
  // The toolkit's own dates, sizes and names of file types, whatever the process's locale.
  QLocale::setDefault(Francais());
  auto* traduction = new QTranslator(&application);
  for (const QString& dossier : {application.applicationDirPath() + "/translations",
                                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)})
    if (traduction->load(Francais(), "qtbase", "_", dossier)) {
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

namespace {

// The detailed view of the toolkit's file dialog as the French read it: the toolkit writes
// its sizes and dates in the process's locale, and names a folder in English.
class Vue_Fichiers_En_Francais : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  QVariant data(const QModelIndex& i, int role) const override {
    const auto* fichiers = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || !fichiers || !i.isValid()) return QIdentityProxyModel::data(i, role);
    const QModelIndex source = mapToSource(i);
    switch (i.column()) {
      case Colonne_Taille:
        if (fichiers->isDir(source)) break;
        // Counted in kilobytes of 1024 bytes, as the system does.
        return Francais().formattedDataSize(fichiers->size(source), 2, QLocale::DataSizeTraditionalFormat);
      case Colonne_Genre:
        if (fichiers->isDir(source)) return QStringLiteral("Dossier");
        break;
      case Colonne_Date:
        return Francais().toString(fichiers->lastModified(source), QLocale::ShortFormat);
    }
    return QIdentityProxyModel::data(i, role);
  }

 private:
  // The columns of the toolkit's file system model.
  enum { Colonne_Taille = 1, Colonne_Genre = 2, Colonne_Date = 3 };
};

// What the toolkit's own file dialog needs once its controls exist: each label leads to its
// field (the toolkit gives a field to the name's label only), and the detailed view speaks
// French. Nothing when the platform's dialog is used, which speaks the system's language.
void Complete_Dialogue(QFileDialog& dialogue) {
  auto champ = [&dialogue](const char* libelle, const char* nom) {
    auto* l = dialogue.findChild<QLabel*>(libelle);
    auto* w = dialogue.findChild<QWidget*>(nom);
    if (l && w) l->setBuddy(w);
  };
  champ("lookInLabel", "lookInCombo");
  champ("fileNameLabel", "fileNameEdit");
  champ("fileTypeLabel", "fileTypeCombo");
  if (dialogue.findChild<QWidget*>("fileNameEdit") && !dynamic_cast<Vue_Fichiers_En_Francais*>(dialogue.proxyModel()))
    dialogue.setProxyModel(new Vue_Fichiers_En_Francais(&dialogue));
}

// The platform may leave the building of the toolkit's controls to the showing.
class Complete_A_L_Ouverture : public QObject {
 public:
  explicit Complete_A_L_Ouverture(QFileDialog& dialogue) : QObject(&dialogue), dialogue_(dialogue) {}
  bool eventFilter(QObject* objet, QEvent* e) override {
    if (objet == &dialogue_ && e->type() == QEvent::Show) Complete_Dialogue(dialogue_);
    return false;
  }

 private:
  QFileDialog& dialogue_;
};

}  // namespace

void Prepare_Dialogue_Fichier(QFileDialog& dialogue, const QString& titre, const QString& filtre,
                              const QString& dossier, bool existant, const QString& suffixe) {
  dialogue.setWindowTitle(titre.isEmpty() ? (existant ? QString("Ouvrir") : QString("Enregistrer sous")) : titre);
  if (!filtre.isEmpty()) dialogue.setNameFilter(filtre);
  if (!dossier.isEmpty()) dialogue.setDirectory(dossier);
  dialogue.setDefaultSuffix(suffixe);
  dialogue.setAcceptMode(existant ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  dialogue.setFileMode(existant ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  // One vocabulary in the three programs, whether the toolkit's translation is installed or
  // not (the platform's own dialogs speak the system's language), with the letters that lead
  // to the fields; "Annuler" is Escape.
  dialogue.setLabelText(QFileDialog::LookIn, "Regarder &dans :");
  dialogue.setLabelText(QFileDialog::FileName, "&Nom du fichier :");
  dialogue.setLabelText(QFileDialog::FileType, "&Type :");
  dialogue.setLabelText(QFileDialog::Accept, existant ? "&Ouvrir" : "&Enregistrer");
  dialogue.setLabelText(QFileDialog::Reject, "Annuler");
  Complete_Dialogue(dialogue);
  dialogue.installEventFilter(new Complete_A_L_Ouverture(dialogue));
}

QStringList Choisit_Fichiers(QWidget* parent, const Choix_Fichier& choix) {
  QFileDialog dialogue(parent);
  dialogue.setObjectName(choix.Nom);
  Prepare_Dialogue_Fichier(dialogue, choix.Titre, choix.Filtre, choix.Dossier, choix.Existant, choix.Suffixe);
  if (choix.Existant && choix.Plusieurs) dialogue.setFileMode(QFileDialog::ExistingFiles);
  if (choix.Sans_Confirmation) dialogue.setOption(QFileDialog::DontConfirmOverwrite);
  if (dialogue.exec() != QDialog::Accepted) return {};
  return dialogue.selectedFiles();
}

QString Choisit_Fichier(QWidget* parent, const Choix_Fichier& choix) {
  const QStringList noms = Choisit_Fichiers(parent, choix);
  return noms.isEmpty() ? QString() : noms.first();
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

void Signale(QWidget* parent, const QString& titre, const QString& texte) {
  Message(parent, titre, texte, QMessageBox::Warning);
}

Ouverture Ouverture_Dans_Zone(QSize taille, QSize minimum, QMargins cadre, const QRect& zone) {
  const QSize place(zone.width() - cadre.left() - cadre.right(), zone.height() - cadre.top() - cadre.bottom());
  Ouverture o;
  o.Taille = QSize(std::max(std::min(taille.width(), place.width()), minimum.width()),
                   std::max(std::min(taille.height(), place.height()), minimum.height()));
  // A window as large as the area in a direction could not be placed anywhere else whole.
  if (o.Taille.width() >= place.width() || o.Taille.height() >= place.height()) o.Position = zone.topLeft();
  return o;
}

namespace {

class Ouverture_Dans_L_Ecran : public QObject {
 public:
  explicit Ouverture_Dans_L_Ecran(QWidget& fenetre) : QObject(&fenetre), fenetre_(fenetre) {}
  bool eventFilter(QObject* objet, QEvent* e) override {
    if (objet != &fenetre_ || e->type() != QEvent::Show) return false;
    QScreen* ecran = fenetre_.screen();
    if (ecran) {
      // The frame is known once the platform's window exists, on most systems.
      const QMargins cadre = fenetre_.windowHandle() ? fenetre_.windowHandle()->frameMargins() : QMargins();
      const Ouverture o = Ouverture_Dans_Zone(fenetre_.size(), fenetre_.minimumSizeHint().expandedTo(fenetre_.minimumSize()),
                                              cadre, ecran->availableGeometry());
      if (o.Taille != fenetre_.size()) fenetre_.resize(o.Taille);
      if (o.Position) fenetre_.move(*o.Position);
    }
    // The first opening only: the person sizes the window afterwards.
    fenetre_.removeEventFilter(this);
    deleteLater();
    return false;
  }

 private:
  QWidget& fenetre_;
};

}  // namespace

void Ouvre_Dans_L_Ecran(QWidget& fenetre) { fenetre.installEventFilter(new Ouverture_Dans_L_Ecran(fenetre)); }

}  // namespace plateforme
