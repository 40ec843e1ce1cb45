// What the window tests of the three programs check alike: that a file dialog of the
// toolkit speaks French, and the title that a window's frame shows.
#pragma once

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLibraryInfo>
#include <QTreeView>
#include <QWidget>
#include <ostream>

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
