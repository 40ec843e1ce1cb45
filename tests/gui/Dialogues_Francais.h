// What the window tests of the three programs share: the screen they run on, that a file
// dialog of the toolkit speaks French, and the title that a window's frame shows.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <QWidget>
#include <ostream>
#include <vector>

// The window tests run headless on one screen of 800 by 600, the smallest a surveyor's
// laptop has; its description is written into `dossier`. (The headless platform's own screen
// is larger.) To be called before the application is made.
inline void Ecran_800_600(const QString& dossier) {
  const QString nom = dossier + "/ecran.json";
  QFile f(nom);
  if (f.open(QIODevice::WriteOnly))
    f.write(R"({"screens": [{"name": "ecran", "x": 0, "y": 0, "width": 800, "height": 600,)"
            R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
  f.close();
  qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + nom).toUtf8());
}

// A text in a test's message as it reads.
inline void PrintTo(const QString& s, std::ostream* o) { *o << '"' << s.toStdString() << '"'; }

// The toolkit's French translation is installed with Qt: its file dialogs can speak French.
inline bool Traduction_Installee() {
  return QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_fr.qm");
}
inline const char* Sans_Traduction =
    "la traduction française de Qt (qtbase_fr.qm, paquet qt6-translations-l10n) n'est pas installée";

// Every text a person reads in a file dialog: labels, buttons, the tips of the tool buttons,
// the titles of the columns of the detailed view.
inline QStringList Textes_Dialogue(const QFileDialog* d) {
  QStringList r;
  for (const QLabel* l : d->findChildren<QLabel*>())
    if (!l->text().isEmpty()) r << l->text();
  for (const QAbstractButton* b : d->findChildren<QAbstractButton*>()) {
    if (!b->text().isEmpty()) r << b->text();
    if (!b->toolTip().isEmpty()) r << b->toolTip();
  }
  if (const auto* vue = d->findChild<QTreeView*>("treeView"))
    for (int c = 0; c < vue->model()->columnCount(); ++c)
      r << vue->model()->headerData(c, Qt::Horizontal).toString();
  return r;
}

// The texts of `d` that the toolkit shows in English when it is not translated.
inline QStringList Textes_Anglais(const QFileDialog* d) {
  static const QStringList anglais = {"Look in:", "File name:", "Files of type:", "&Open", "Open", "&Save", "Save",
                                      "Cancel", "&Cancel", "Back", "Forward", "Parent Directory", "Create New Folder",
                                      "List View", "Detail View", "Name", "Size", "Date Modified"};
  QStringList r;
  for (const QString& t : Textes_Dialogue(d))
    if (anglais.contains(t)) r << t;
  return r;
}

// The title of the column of names in the detailed view of `d`.
inline QString Titre_Colonne_Noms(const QFileDialog* d) {
  const auto* vue = d->findChild<QTreeView*>("treeView");
  return vue ? vue->model()->headerData(0, Qt::Horizontal).toString() : QString();
}

// The labels of every file dialog of the three programs, one vocabulary with its underlined
// letters: where to look, the name, the type, and the two buttons.
struct Libelles_Fichier {
  QString Regarder, Nom, Type, Accepter, Annuler;
  bool operator==(const Libelles_Fichier&) const = default;
};
inline void PrintTo(const Libelles_Fichier& l, std::ostream* o) {
  *o << '"' << (QStringList{l.Regarder, l.Nom, l.Type, l.Accepter, l.Annuler}.join("\" | \"").toStdString()) << '"';
}
inline Libelles_Fichier Libelles_Attendus(bool enregistrer) {
  return {"Regarder &dans :", "&Nom du fichier :", "&Type :", enregistrer ? "&Enregistrer" : "&Ouvrir", "Annuler"};
}
inline Libelles_Fichier Libelles(const QFileDialog* d) {
  auto texte = [d](const char* nom) {
    const auto* l = d->findChild<QLabel*>(nom);
    return l ? l->text() : QString("(pas de %1)").arg(nom);
  };
  Libelles_Fichier r{texte("lookInLabel"), texte("fileNameLabel"), texte("fileTypeLabel"), {}, {}};
  if (const auto* boutons = d->findChild<QDialogButtonBox*>("buttonBox"))
    for (const QAbstractButton* b : boutons->buttons())
      (boutons->buttonRole(const_cast<QAbstractButton*>(b)) == QDialogButtonBox::AcceptRole ? r.Accepter : r.Annuler) =
          b->text();
  return r;
}

// The underlined letters of a dialog: each label that has one leads to its field, and no two
// controls share a letter. Empty when all is well, else what is wrong.
inline QStringList Fautes_Mnemoniques(const QWidget* d) {
  QStringList fautes;
  QMap<QString, QString> lettres;
  auto note = [&](const QString& lettre, const QString& qui) {
    if (lettre.isEmpty()) return;
    if (lettres.contains(lettre)) fautes << QString("%1 et %2 : %3").arg(lettres[lettre], qui, lettre);
    lettres[lettre] = qui;
  };
  for (const QLabel* l : d->findChildren<QLabel*>()) {
    if (!l->isVisibleTo(d)) continue;
    const QKeySequence m = QKeySequence::mnemonic(l->text());
    if (m.isEmpty()) continue;
    if (!l->buddy()) fautes << QString("%1 sans champ").arg(l->text());
    note(m.toString(), l->text());
  }
  for (const QAbstractButton* b : d->findChildren<QAbstractButton*>())
    if (b->isVisibleTo(d)) note(QKeySequence::mnemonic(b->text()).toString(), b->text());
  return fautes;
}

// Alt and a label's underlined letter, sent where the keyboard sends it: the focus goes to
// the label's field.
inline ::testing::AssertionResult Lettre_Mene_Au_Champ(QWidget* d, const char* nom_libelle) {
  auto* l = d->findChild<QLabel*>(nom_libelle);
  if (!l) return ::testing::AssertionFailure() << "pas de " << nom_libelle;
  const QKeySequence m = QKeySequence::mnemonic(l->text());
  if (m.isEmpty()) return ::testing::AssertionFailure() << l->text().toStdString() << " sans lettre soulignée";
  if (!l->buddy()) return ::testing::AssertionFailure() << l->text().toStdString() << " sans champ";
  QWidget* depart = QApplication::focusWidget();
  if (!depart) return ::testing::AssertionFailure() << "aucun champ n'a le focus";
  QTest::keyClick(depart, static_cast<Qt::Key>(m[0].key()), m[0].keyboardModifiers());
  QWidget* arrivee = QApplication::focusWidget();
  if (arrivee == l->buddy() || (arrivee && l->buddy()->isAncestorOf(arrivee))) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << l->text().toStdString() << " : le focus est sur "
                                       << (arrivee ? arrivee->objectName().toStdString() : "rien");
}

// What a person reads of file dialog `d`, noted into `libelles` and `fautes`, and its letters
// tried from the keyboard.
inline void Releve_Libelles(QFileDialog* d, std::vector<Libelles_Fichier>& libelles, QStringList& fautes) {
  libelles.push_back(Libelles(d));
  fautes << Fautes_Mnemoniques(d);
  // The keys go to the dialog once it is the active window.
  d->activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(d));
  for (const char* libelle : {"fileTypeLabel", "lookInLabel", "fileNameLabel"})
    EXPECT_TRUE(Lettre_Mene_Au_Champ(d, libelle)) << d->objectName().toStdString();
}

// A folder for a file dialog's detailed view: a text file of 5000 bytes and a file of binary
// bytes, both of extension `extension` and of a known date, and a folder.
inline void Dossier_Pour_Dialogue(const QString& dossier, const QString& extension) {
  QDir().mkpath(dossier + "/sous");
  const QDateTime date(QDate(2023, 12, 5), QTime(14, 7, 33));
  for (const auto& [nom, octets] : {std::pair<QString, QByteArray>{"texte." + extension, QByteArray(5000, 'a')},
                                   std::pair<QString, QByteArray>{"binaire." + extension, QByteArray(700, '\0')}}) {
    QFile f(dossier + "/" + nom);
    if (!f.open(QIODevice::WriteOnly)) continue;
    f.write(octets);
    f.close();
    // Dated once written.
    if (f.open(QIODevice::ReadOnly)) f.setFileTime(date, QFileDevice::FileModificationTime);
  }
}

// What the detailed view of `d` shows of the folder made by Dossier_Pour_Dialogue, by name:
// its size, type and date columns.
inline QMap<QString, QStringList> Vue_Detaillee(QFileDialog* d, const QString& dossier) {
  d->setDirectory(dossier);
  d->setViewMode(QFileDialog::Detail);
  auto* vue = d->findChild<QTreeView*>("treeView");
  QMap<QString, QStringList> r;
  if (!vue) return r;
  // The file system model fills in its own time, and reads the files' types after.
  auto lignes = [&] {
    r.clear();
    const QModelIndex racine = vue->rootIndex();
    for (int k = 0; k < vue->model()->rowCount(racine); ++k) {
      QStringList colonnes;
      for (int c = 1; c < vue->model()->columnCount(racine); ++c)
        colonnes << vue->model()->index(k, c, racine).data().toString();
      r[vue->model()->index(k, 0, racine).data().toString()] = colonnes;
    }
    return r.size() == 3 && !r.first().value(1).isEmpty();
  };
  for (int essai = 0; essai < 100 && !lignes(); ++essai) QTest::qWait(20);
  return r;
}

// The dates, sizes and types of the detailed view in French, whatever the process's locale.
inline void Attend_Vue_En_Francais(const QMap<QString, QStringList>& vue, const QString& extension) {
  auto colonne = [&vue](const QString& nom, int c) { return vue.value(nom).value(c).toStdString(); };
  // 5000 bytes are 4.88 kilobytes of 1024 bytes, as the system counts them.
  EXPECT_EQ(colonne("texte." + extension, 0), "4,88 ko");
  EXPECT_EQ(colonne("binaire." + extension, 0), "700 octets");
  EXPECT_EQ(colonne("binaire." + extension, 1), "inconnu");
  EXPECT_EQ(colonne("sous", 1), "Dossier");
  EXPECT_EQ(colonne("texte." + extension, 2), "05/12/2023 14:07");
  EXPECT_EQ(colonne("binaire." + extension, 2), "05/12/2023 14:07");
}

// The process runs in the C locale, as on many machines: what the dialogs show in French does
// not come from it.
inline bool Locale_C() { return QLocale::system().name() == "C"; }

// The title that a window's frame shows: the platform appends the application's display name
// to every window title when the program gave one of its own (the display name follows the
// application's name otherwise).
inline QString Titre_Du_Cadre(const QWidget* w) {
  const QString nom = QCoreApplication::applicationName();
  QCoreApplication::setApplicationName(nom + " (essai)");
  const bool nom_affiche_propre = QGuiApplication::applicationDisplayName() != nom + " (essai)";
  QCoreApplication::setApplicationName(nom);
  if (!nom_affiche_propre) return w->windowTitle();
  return w->windowTitle() + QString::fromUtf8(" — ") + QGuiApplication::applicationDisplayName();
}
