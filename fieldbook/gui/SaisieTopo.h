// The main window of Carnex: the point list on the left, the entry form in the centre, the
// station/target tree on the right. Every command goes to the core (Saisie, Export, ...),
// which works on `Carnet`; the window then shows the form again.
#pragma once

#include <QCollator>
#include <QLineEdit>
#include <QMainWindow>
#include <QStringList>
#include <array>
#include <functional>
#include <unordered_map>

#include "Carnet.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

// A file action's dialog: what it shows, and whether it saves or opens one or many files.
struct Action_Fichier {
  QString Nom;        // the action's name (FOImp, FSObs, ...)
  QString Titre;
  QString Filtre;     // Qt form, "texte (*.ext);;..."
  QString Extension;  // default extension, without '.'
  bool Enregistre = false;
  bool Plusieurs = false;
};

// The edits Station and Vise: they take a name dragged from the point list, and no other drop.
class TEditPoint : public QLineEdit {
 public:
  TEditPoint(QWidget* parent, QListWidget*& source);
  std::function<void()> Apres_Depot;

 protected:
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 private:
  bool De_La_Liste(const QDropEvent* e) const;
  QListWidget*& source_;
};

class TSaisie : public QMainWindow, public Interface_Carnex, public Observateur_Arbre {
  Q_OBJECT
 public:
  explicit TSaisie(QWidget* parent = nullptr);
  ~TSaisie() override;

  Carnet& Donnees() { return carnet_; }

  // Controls, by the names the field book gives them.
  QListWidget* ListeStations;
  QGroupBox* PanneauMesure;
  TEditPoint* Station;
  TEditPoint* Vise;
  QDateEdit* DateMesure;
  std::array<QLineEdit*, Nombre_Champs> Edits{};
  QLabel* HorEcart;
  QLabel* HorMoyenne;
  QLabel* VertZ0;
  QLabel* VertMoyenne;
  QLabel* DMoyenne;
  QLabel* DEcart;
  QCheckBox* Reference;
  QCheckBox* NivelDirect;
  QButtonGroup* DType;
  QRadioButton* DTypePente;
  QRadioButton* DTypeHorizontale;
  QPushButton* MesureValide;
  QPushButton* MesureAbandon;
  QTreeWidget* ListeMesures;
  QMenu* MenuMesures;
  QAction* Supprimer1;
  QPushButton* ChargeFic;
  QPushButton* EnregFic;
  QPushButton* EnregObs;
  QPushButton* Quitter;
  QAction* FOImp;
  QAction* FSImp;
  QAction* FSObs;
  QAction* FODC;
  QAction* FOSdr;
  QAction* FOGDM;
  QAction* FOGSI;
  QAction* FOGTS;
  QMenu* MenuImporter;

  QLineEdit* Edit(Champ c) const { return Edits[static_cast<int>(c)]; }

  // The names chosen in a file action's dialog (empty: cancelled). A file dialog by
  // default; tests put their own choice here.
  std::function<QStringList(const Action_Fichier&)> Choix_Fichiers;

  QTreeWidgetItem* Element(const Noeud* n) const;
  Noeud* Noeud_De(QTreeWidgetItem* e) const;

  // Interface_Carnex
  void Boite_Message(const std::string& texte) override;
  bool Confirmation(const std::string& texte) override;
  bool Avertissement(const std::string& texte) override;
  void Compte_Rendu(const std::string& texte, const std::vector<std::string>& lignes) override;
  bool Dialogue_Import(Saisie_Import& saisie, Precisions_Import& precisions) override;

  // Observateur_Arbre
  void Noeud_Ajoute(const Noeud& n) override;
  void Noeud_Supprime(const Noeud& n) override;
  void Texte_Change(const Noeud& n) override;
  void Depliage_Change(const Noeud& n, bool tous) override;

  void MesureValideClick();
  void Supprimer1Click();
  void Renomme(int index);
  // The operations of the file actions, on the names chosen in their dialogs.
  void ChargeFicClick(const QStringList& noms);
  void ExportFicClick(const QStringList& noms);
  void Export1Click(const QStringList& noms);
  void Trimble1Click(const QStringList& noms);
  void FOSdrAccept(const QStringList& noms);
  void Leica1Click(const QStringList& noms);
  void FOGDMAccept(const QStringList& noms);
  void FOGTSAccept(const QStringList& noms);
  void MITolerancesClick();
  void NivelDirectClick(bool coche);
  // Shows the form of the core in the controls.
  void Montre_Formulaire();

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* objet, QEvent* e) override;

 private:
  QLineEdit* Cree_Edit(QWidget* parent, Champ c, const char* libelle, QWidget*& bloc);
  QAction* Cree_Action(const Action_Fichier& a, const char* raccourci, void (TSaisie::*accepte)(const QStringList&));
  void Cree_Fenetre();
  void FormResize();
  void Rafraichit_Stations();
  void Ouvre(QTreeWidgetItem* e);
  QStringList Choisit(const Action_Fichier& a);

  QCollator collation_;
  Carnet carnet_;
  std::unordered_map<const Noeud*, QTreeWidgetItem*> elements_;
  QTreeWidgetItem* ouvert_au_changement_ = nullptr;
  uint64_t version_points_ = ~uint64_t{0};
  QWidget* centre_ = nullptr;  // the content, under the scroll area of the window
  QWidget* boutons_ = nullptr;
};
