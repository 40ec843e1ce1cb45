// What the windows of the three programs share over Qt Widgets: texts between the cores'
// UTF-8 and Qt, the fonts the windows ask for, buttons of the standard kinds with their
// icon and French caption, file dialogs and questions in French.
#pragma once

#include <QFileDialog>
#include <QFont>
#include <QMessageBox>
#include <QString>
#include <filesystem>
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
// The window titles are the windows' own: nothing is appended to them. True when the
// translation was loaded.
bool Prepare_Application(QApplication& application, const QString& titre);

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

// A file dialog with its French labels, starting in `dossier`. `filtre` in Qt's form
// ("Coordonnées (*.cor)"); `suffixe` is added to a name typed without extension.
// `existant`: the file must exist (an open dialog); otherwise a save dialog.
void Prepare_Dialogue_Fichier(QFileDialog& dialogue, const QString& titre, const QString& filtre,
                              const QString& dossier, bool existant, const QString& suffixe = {});

// A question with the buttons "Oui" and "Non"; true only for "Oui".
bool Question_Oui_Non(QWidget* parent, const QString& titre, const QString& texte);
// Once a save dialog has named `chemin` for a file that is written at once: true when there
// is no such file, or when the person answers "Oui" to replacing it ("Non" is the default).
bool Confirme_Remplacement(QWidget* parent, const QString& titre, const std::filesystem::path& chemin);
// A message with the button "OK".
void Message(QWidget* parent, const QString& titre, const QString& texte,
             QMessageBox::Icon icone = QMessageBox::Information);

}  // namespace plateforme
