// What the windows of the three programs share over Qt Widgets: texts between the cores'
// UTF-8 and Qt, the fonts the windows ask for, buttons of the standard kinds with their
// icon and French caption, file dialogs, questions and messages in French, and the size a
// main window opens at.
#pragma once

#include <QFileDialog>
#include <QFont>
#include <QLocale>
#include <QMargins>
#include <QMessageBox>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <optional>
#include <string>

class QApplication;
class QPushButton;
class QWidget;

namespace plateforme {

inline QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
inline std::string S(const QString& s) { return s.toUtf8().toStdString(); }
inline QString Q(const std::filesystem::path& p) { return QString::fromStdU16String(p.u16string()); }

// The start of a program's windows: the application titled `titre` (the task bar, the plain
// message boxes), and the toolkit's own texts in French (file dialogs, standard buttons, the
// menus of edits) where its French translation is installed, beside the program or with Qt.
// The toolkit's dates, sizes and names of file types are French too, whatever the locale of
// the process (the numbers of the programs' files never follow a locale).
// The window titles are the windows' own: nothing is appended to them. True when the
// translation was loaded.
bool Prepare_Application(QApplication& application, const QString& titre);

// The French of the windows, whatever the process's locale.
QLocale Francais();

// Where a main window of client size `taille` (frame `cadre` around it) opens in the screen's
// available area `zone`: its design size, made smaller where the area is (never below
// `minimum`); the position is the system's (Position empty) unless the window fills the area
// in a direction, in which case its frame starts at the area's corner.
struct Ouverture {
  QSize Taille;
  std::optional<QPoint> Position;  // of the frame
};
Ouverture Ouverture_Dans_Zone(QSize taille, QSize minimum, QMargins cadre, const QRect& zone);
// Makes `fenetre`, a main window, open whole on its screen's available area at its first
// showing (Ouverture_Dans_Zone on its screen and frame).
void Ouvre_Dans_L_Ecran(QWidget& fenetre);

// The font of the forms: the named family when the system has it, else the platform's
// own font for windows.
QFont Police_Fenetre(const QString& famille = "MS Sans Serif");
// A font whose characters all take the same width, as a reader sees them: the named
// family when it is installed and is one, else the system's fixed font, else the first
// installed family that is one; of `points` points when given.
QFont Police_Fixe(const QString& famille = "Courier New", double points = 0);
// True when "iiii" and "WWWW" take the same width in `police`: the columns of a listing
// line up in it. (A font may say it is not fixed-pitch although all its glyphs are one
// width, and the other way round.)
bool Chasse_Fixe(const QFont& police);

// The kinds of buttons that carry a standard icon.
enum class Genre_Bouton { OK, Annuler, Abandon, Fermer, Reessayer, Oui, Non };

// A button of its kind: the style's icon and, when `texte` is empty, the kind's caption.
QPushButton* Bouton_Standard(Genre_Bouton genre, const QString& texte = {}, QWidget* parent = nullptr);

// A file dialog of the three programs: one French vocabulary, each label with its underlined
// letter that leads to its field, the sizes and dates of its detailed view in French.
// Starting in `dossier` (empty: the current folder). `filtre` in Qt's form ("Coordonnées
// (*.cor)", none when empty); `suffixe` is added to a name typed without extension.
// `existant`: the file must exist (an open dialog); otherwise a save dialog. An empty
// `titre` is "Ouvrir" or "Enregistrer sous".
void Prepare_Dialogue_Fichier(QFileDialog& dialogue, const QString& titre, const QString& filtre,
                              const QString& dossier, bool existant, const QString& suffixe = {});

// What a file dialog of the three programs asks for.
struct Choix_Fichier {
  QString Nom = {};         // the dialog's object name (tests find the dialog by it)
  QString Titre = {};       // as Prepare_Dialogue_Fichier takes them
  QString Filtre = {};
  QString Dossier = {};
  bool Existant = true;
  QString Suffixe = {};
  bool Plusieurs = false;   // several existing files at once
  // A save dialog that replaces a file without asking: the file is the run's own output, or
  // the program asks itself.
  bool Sans_Confirmation = false;
};
// The dialog, modal over `parent`: the files chosen, none when it was cancelled.
QStringList Choisit_Fichiers(QWidget* parent, const Choix_Fichier& choix);
// The same for one file: its name, empty when the dialog was cancelled.
QString Choisit_Fichier(QWidget* parent, const Choix_Fichier& choix);

// A question with the buttons "Oui" and "Non"; true only for "Oui".
bool Question_Oui_Non(QWidget* parent, const QString& titre, const QString& texte);
// Once a save dialog has named `chemin` for a file that is written at once: true when there
// is no such file, or when the person answers "Oui" to replacing it ("Non" is the default).
bool Confirme_Remplacement(QWidget* parent, const QString& titre, const std::filesystem::path& chemin);
// A message with the button "OK".
void Message(QWidget* parent, const QString& titre, const QString& texte, QMessageBox::Icon icone);
// A message that reports an error or a refusal: the warning icon and the button "OK".
void Signale(QWidget* parent, const QString& titre, const QString& texte);

}  // namespace plateforme
