/*
 * Builds the entry window of the field book: a point list on the left, a measurement panel in the
 * middle and a tree of stations and measurements on the right. Menus and file actions load, save,
 * export and import. Edits and controls pass each change to the core functions working on carnet_,
 * and Montre_Formulaire then copies carnet_.Form back into the widgets. The window observes the
 * measurement list, and the list's callbacks keep a map from nodes to tree items in step. Message
 * boxes, confirmations and the import-precision dialog are served to the core through this
 * window's methods.
 */
#include "SaisieTopo.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>

#include "Export.h"
#include "Fenetres.h"
#include "Import.h"
#include "Imprime.h"
#include "Registre.h"
#include "FicheDC.h"
#include "FicheTolerances.h"
#include "Saisie.h"

namespace {

// The explicit length keeps a string holding a zero byte from being cut short.
QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }
std::string S(const QString& q) { return q.toUtf8().toStdString(); }

// The narrowest the point list and the tree may be beside the panel, with their margins.
constexpr int Marge_Liste_Minimale = 60;

// Day zero of the field book's dates is a measurement without a date: the picker shows it
// empty, as its first day.
const QDate Jour_Zero(1899, 12, 30);

// Gives the days since Jour_Zero: 1900-01-01 gives 2.
double Jours_De(const QDate& d) { return static_cast<double>(Jour_Zero.daysTo(d)); }
QDate Date_De(double jours) {
  // A value that Dans_Limites refuses, or whose whole part is 0 or less, shows as day zero, which
  // the picker displays blank. Otherwise the fraction is dropped, so 45000.75 gives Jour_Zero plus
  // 45000 days.
  if (!date_carnet::Dans_Limites(jours) || std::trunc(jours) <= 0) return Jour_Zero;
  return Jour_Zero.addDays(static_cast<qint64>(std::trunc(jours)));
}


// The window's own shortcuts go through a field that would take their keys for itself
// (an edit takes Ctrl+A as "select all").
class Raccourcis_De_La_Fenetre : public QObject {
 public:
  Raccourcis_De_La_Fenetre(QObject* parent, std::vector<QAction*> actions)
      : QObject(parent), actions_(std::move(actions)) {}
  bool eventFilter(QObject*, QEvent* e) override {
    // Ignoring a ShortcutOverride keeps the focused widget from claiming the key, so the shortcut
    // system fires the window's action. Returning true stops the widget from seeing the override
    // at all.
    if (e->type() != QEvent::ShortcutOverride) return false;
    const QKeySequence touche(static_cast<QKeyEvent*>(e)->keyCombination());
    for (const QAction* a : actions_)
      if (a->isEnabled() && !a->shortcut().isEmpty() && a->shortcut() == touche) {
        e->ignore();
        return true;
      }
    return false;
  }

 private:
  std::vector<QAction*> actions_;
};

// The calendar of an empty date opens on this month, not on day zero's.
class Calendrier_Du_Jour : public QObject {
 public:
  Calendrier_Du_Jour(QDateEdit* date) : QObject(date), date_(date) {}
  bool eventFilter(QObject* objet, QEvent* e) override {
    // A date at the minimum is the empty date; any other date keeps the calendar on its own month.
    if (e->type() == QEvent::Show && date_->date() == date_->minimumDate()) {
      const QDate aujourdhui = QDate::currentDate();
      static_cast<QCalendarWidget*>(objet)->setCurrentPage(aujourdhui.year(), aujourdhui.month());
    }
    return false;
  }

 private:
  QDateEdit* date_;
};

QFont Police(int pixels, bool gras) {
  QFont f("MS Sans Serif");
  f.setPixelSize(pixels);
  f.setBold(gras);
  return f;
}

QString Style_Etiquette(const QColor& fond, Couleur c) {
  // Verte and Rouge give green and red text; any other Couleur uses the palette's window-text
  // colour.
  QString texte = c == Couleur::Verte ? "rgb(0,128,0)" : c == Couleur::Rouge ? "rgb(255,0,0)" : "palette(window-text)";
  return QString("QLabel { background-color: %1; color: %2; border: 1px solid gray; padding-right: 2px; }")
      .arg(fond.name(), texte);
}

}  // namespace

TEditPoint::TEditPoint(QWidget* parent, QListWidget*& source) : QLineEdit(parent), source_(source) {
  setAcceptDrops(true);
}

bool TEditPoint::De_La_Liste(const QDropEvent* e) const {
  // A drag from the list reports either the list or its viewport as its source; with no list,
  // every drag is refused.
  return source_ && (e->source() == source_ || e->source() == source_->viewport());
}

// PointDragOver: only a name dragged from the point list is taken.
void TEditPoint::dragEnterEvent(QDragEnterEvent* e) {
  if (De_La_Liste(e))
    e->acceptProposedAction();
  else
    e->ignore();
}

void TEditPoint::dragMoveEvent(QDragMoveEvent* e) {
  if (De_La_Liste(e))
    e->acceptProposedAction();
  else
    e->ignore();
}

// PointDragDrop: the edit takes the dragged name.
void TEditPoint::dropEvent(QDropEvent* e) {
  // The name comes from the list's current item, not from the drag's data, so a drop needs a
  // current item.
  if (!De_La_Liste(e) || !source_->currentItem()) {
    e->ignore();
    return;
  }
  setText(source_->currentItem()->text());
  e->acceptProposedAction();
  // setText does not emit textEdited, so Apres_Depot is what copies the dropped name into the
  // form.
  if (Apres_Depot) Apres_Depot();
}

TSaisie::TSaisie(QWidget* parent)
    : QMainWindow(parent),
      collation_(QLocale::system()),
      carnet_([this](const std::string& a, const std::string& b) { return collation_.compare(Q(a), Q(b)); }) {
  collation_.setCaseSensitivity(Qt::CaseSensitive);
  Cree_Fenetre();
  // Observation starts before anything can add nodes, so every node added gets its tree item.
  carnet_.ListeMesures.Observe(this);
  // The working folder of the last run becomes current, so that the dialogs open there.
  if (auto dossier = plateforme::Lit_Registre("Directory")) {
    carnet_.Repertoire = *dossier;
    std::error_code ec;
    // The folder goes through UTF-16 so that non-ASCII names survive. The error code makes a
    // folder that cannot be entered leave the current one unchanged, with no message.
    if (!dossier->empty()) std::filesystem::current_path(std::filesystem::path(Q(*dossier).toStdU16String()), ec);
  }
  // The entry starts on today, counted in days from day zero.
  Demarre_Saisie(carnet_, Jours_De(QDate::currentDate()));
  // This emits dateChanged, so DateMesureChange also receives today.
  DateMesure->setDate(QDate::currentDate());
  Montre_Formulaire();
}

TSaisie::~TSaisie() {
  // Observation stops first, so the list no longer calls back into a window being destroyed.
  carnet_.ListeMesures.Observe(nullptr);
  // The fields still hold the focus when a shown window is destroyed: the toolkit's
  // teardown makes them lose it and announce the end of an edit, after the field book is
  // gone. Nothing of theirs reaches this window any more.
  for (QObject* enfant : findChildren<QObject*>()) disconnect(enfant, nullptr, this, nullptr);
}

// Builds a label above a right-aligned edit in a container returned through bloc. It registers the
// edit in Edits at the index of its Champ.
QLineEdit* TSaisie::Cree_Edit(QWidget* parent, Champ c, const char* libelle, QWidget*& bloc) {
  bloc = new QWidget(parent);
  auto* v = new QVBoxLayout(bloc);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(1);
  auto* l = new QLabel(QString::fromUtf8(libelle), bloc);
  auto* e = new QLineEdit(bloc);
  e->setFont(Police(13, true));
  e->setAlignment(Qt::AlignRight);
  l->setBuddy(e);
  v->addWidget(l);
  v->addWidget(e);
  Edits[static_cast<int>(c)] = e;
  // The array is indexed by the Champ value, so its sixteen names must follow the order of Champ.
  static const char* noms[] = {"ha", "hv", "HorCG", "HorCD", "HPrec1", "Hprec2", "VertCG", "VertCD", "VPrec1",
                               "VPrec2", "DMesure1", "DMesure2", "DMesure3", "CstePrisme", "DPrec1", "DPrec2"};
  e->setObjectName(noms[static_cast<int>(c)]);
  // textEdited fires only when the user types, not on setText, so the redisplay done by
  // Montre_Formulaire does not loop back here.
  connect(e, &QLineEdit::textEdited, this, [this, c](const QString& t) {
    Champ_Edite(carnet_, c, S(t));
    // Typing is a change of the open measurement, as clicking into a reading is.
    carnet_.Invalidation();
    Montre_Formulaire();
  });
  // editingFinished comes on Enter or on leaving the field: only then does CorrClavier correct the
  // typed text.
  connect(e, &QLineEdit::editingFinished, this, [this, c] {
    CorrClavier(carnet_, c);
    Montre_Formulaire();
  });
  return e;
}

void TSaisie::Cree_Fenetre() {
  setObjectName("Saisie");
  setWindowTitle("Saisie");
  setFont(Police(11, false));
  // The window's content scrolls where the screen is smaller than it.
  auto* defilement = new QScrollArea(this);
  defilement->setObjectName("Defilement");
  defilement->setFrameShape(QFrame::NoFrame);
  defilement->setFocusPolicy(Qt::NoFocus);
  defilement->setWidgetResizable(true);
  auto* centre = new QWidget;
  centre->setObjectName("Contenu");
  centre_ = centre;

  // The list only gives drags. Its viewport is filtered for the right-click that renames a point.
  ListeStations = new QListWidget(centre);
  ListeStations->setObjectName("ListeStations");
  ListeStations->setFont(Police(11, true));
  ListeStations->setDragEnabled(true);
  ListeStations->setDragDropMode(QAbstractItemView::DragOnly);
  ListeStations->viewport()->installEventFilter(this);

  PanneauMesure = new QGroupBox("Mesures", centre);
  PanneauMesure->setObjectName("PanneauMesure");
  // The fixed panel size drives FormResize, the buttons' width and the content's minimum size.
  PanneauMesure->setFixedSize(440, 485);
  auto* panneau = new QVBoxLayout(PanneauMesure);
  panneau->setContentsMargins(6, 4, 6, 6);
  panneau->setSpacing(3);
  QWidget* bloc = nullptr;

  // Station and target.
  auto* haut = new QHBoxLayout;
  auto* GroupStation = new QGroupBox("Station", PanneauMesure);
  auto* gs = new QGridLayout(GroupStation);
  gs->setContentsMargins(4, 2, 4, 4);
  Station = new TEditPoint(GroupStation, ListeStations);
  Station->setObjectName("Station");
  Station->setFont(Police(16, true));
  gs->addWidget(Station, 0, 0, Qt::AlignBottom);
  auto* date = new QWidget(GroupStation);
  auto* vd = new QVBoxLayout(date);
  vd->setContentsMargins(0, 0, 0, 0);
  vd->setSpacing(1);
  vd->addWidget(new QLabel("Date", date));
  DateMesure = new QDateEdit(date);
  DateMesure->setObjectName("DateMesure");
  // Dates in French (day names, month names, the short form of the date); the numbers of the
  // program keep their '.', which the core formats.
  DateMesure->setLocale(plateforme::Francais());
  DateMesure->setCalendarPopup(true);
  DateMesure->calendarWidget()->setLocale(plateforme::Francais());
  // The filter is parented to the date edit and goes with it.
  DateMesure->calendarWidget()->installEventFilter(new Calendrier_Du_Jour(DateMesure));
  DateMesure->setDisplayFormat(plateforme::Francais().dateFormat(QLocale::ShortFormat));
  DateMesure->setMinimumDate(Jour_Zero);
  // The minimum date, day zero, displays as a blank through the special-value text.
  DateMesure->setSpecialValueText(" ");
  vd->addWidget(DateMesure);
  gs->addWidget(date, 0, 1, Qt::AlignBottom);
  Cree_Edit(GroupStation, Champ::ha, "   H app", bloc);
  gs->addWidget(bloc, 0, 2, Qt::AlignBottom);
  Edit(Champ::ha)->setMinimumWidth(72);
  gs->setColumnStretch(0, 3);
  gs->setColumnStretch(2, 2);
  haut->addWidget(GroupStation, 3);
  auto* GroupVise = new QGroupBox(QString::fromUtf8("Point visé"), PanneauMesure);
  auto* gv = new QGridLayout(GroupVise);
  gv->setContentsMargins(4, 2, 4, 4);
  Vise = new TEditPoint(GroupVise, ListeStations);
  Vise->setObjectName("Vise");
  Vise->setFont(Police(16, true));
  gv->addWidget(Vise, 0, 0, Qt::AlignBottom);
  Cree_Edit(GroupVise, Champ::hv, "H visé", bloc);
  gv->addWidget(bloc, 0, 1, Qt::AlignBottom);
  haut->addWidget(GroupVise, 2);
  panneau->addLayout(haut);
  // The station and target names go straight into the form without a redisplay, since the edit
  // already shows them.
  connect(Station, &QLineEdit::textEdited, this, [this](const QString& t) { carnet_.Form.Station = S(t); });
  connect(Vise, &QLineEdit::textEdited, this, [this](const QString& t) { carnet_.Form.Vise = S(t); });
  Station->Apres_Depot = [this] { carnet_.Form.Station = S(Station->text()); };
  Vise->Apres_Depot = [this] { carnet_.Form.Vise = S(Vise->text()); };
  connect(DateMesure, &QDateEdit::dateChanged, this, [this](const QDate& d) {
    DateMesureChange(carnet_, Jours_De(d));
  });

  auto etiquette = [](QWidget* parent, const char* nom) {
    auto* l = new QLabel(parent);
    l->setObjectName(nom);
    l->setFont(Police(13, true));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setFixedSize(84, 20);
    return l;
  };
  // Builds a titled box holding two edits side by side, for an instrument precision and its second
  // precision.
  auto precision = [this](QWidget* parent, Champ a, const char* la, Champ b, const char* lb, const char* titre) {
    auto* g = new QGroupBox(QString::fromUtf8(titre), parent);
    auto* h = new QHBoxLayout(g);
    h->setContentsMargins(4, 0, 4, 3);
    QWidget* bloc = nullptr;
    Cree_Edit(g, a, la, bloc);
    h->addWidget(bloc);
    Cree_Edit(g, b, lb, bloc);
    h->addWidget(bloc);
    return g;
  };

  // Horizontal and vertical, side by side: the gap on top, the two faces, the check box
  // and the mean, the precisions.
  auto bloc_angle = [&](const char* titre, QLabel*& ecart, const char* nom_ecart, Champ cg, Champ cd,
                        QCheckBox*& case_a_cocher, const char* texte_case, const char* nom_case, QLabel*& moyenne,
                        const char* nom_moyenne, QGroupBox* precisions) {
    auto* g = new QGroupBox(QString::fromUtf8(titre), PanneauMesure);
    auto* grille = new QGridLayout(g);
    grille->setContentsMargins(4, 2, 4, 4);
    grille->setVerticalSpacing(2);
    ecart = etiquette(g, nom_ecart);
    grille->addWidget(ecart, 0, 1, Qt::AlignRight);
    QWidget* b = nullptr;
    Cree_Edit(g, cg, "C G", b);
    grille->addWidget(b, 1, 0);
    Cree_Edit(g, cd, "C D", b);
    grille->addWidget(b, 1, 1);
    case_a_cocher = new QCheckBox(QString::fromUtf8(texte_case), g);
    case_a_cocher->setObjectName(nom_case);
    moyenne = etiquette(g, nom_moyenne);
    auto* ligne = new QHBoxLayout;
    ligne->addWidget(case_a_cocher);
    ligne->addStretch();
    ligne->addWidget(moyenne);
    grille->addLayout(ligne, 2, 0, 1, 2);
    // The precision box was built under the panel and is moved into this group.
    precisions->setParent(g);
    grille->addWidget(precisions, 3, 0, 1, 2);
    return g;
  };
  auto* angles = new QHBoxLayout;
  QGroupBox* Horizontal =
      bloc_angle("Horizontal", HorEcart, "HorEcart", Champ::HorCG, Champ::HorCD, Reference, "Référence", "Reference",
                 HorMoyenne, "HorMoyenne",
                 precision(PanneauMesure, Champ::HPrec1, "Instr. (mgr)", Champ::Hprec2, "Point (mm)  ", "Précision "));
  auto* Fermeture = new QLabel(Horizontal);
  Fermeture->setObjectName("Fermeture");
  Fermeture->hide();
  angles->addWidget(Horizontal);
  angles->addWidget(bloc_angle(
      "Vertical", VertZ0, "VertZ0", Champ::VertCG, Champ::VertCD, NivelDirect, "Nivellement direct", "NivelDirect",
      VertMoyenne, "VertMoyenne",
      precision(PanneauMesure, Champ::VPrec1, "Instr. (mgr)  ", Champ::VPrec2, "Point (mm)  ", "Précision")));
  panneau->addLayout(angles);

  // Distances.
  auto* Distance = new QGroupBox("Distance", PanneauMesure);
  auto* gd = new QGridLayout(Distance);
  gd->setContentsMargins(4, 2, 4, 4);
  gd->setVerticalSpacing(2);
  DEcart = etiquette(Distance, "DEcart");
  gd->addWidget(DEcart, 0, 3, Qt::AlignRight);
  Cree_Edit(Distance, Champ::DMesure1, "Mes 1", bloc);
  gd->addWidget(bloc, 1, 0);
  Cree_Edit(Distance, Champ::DMesure2, "2", bloc);
  gd->addWidget(bloc, 1, 1);
  Cree_Edit(Distance, Champ::DMesure3, "3", bloc);
  gd->addWidget(bloc, 1, 2);
  DMoyenne = etiquette(Distance, "DMoyenne");
  gd->addWidget(DMoyenne, 1, 3, Qt::AlignRight | Qt::AlignBottom);
  Cree_Edit(Distance, Champ::CstePrisme, "Cte prisme", bloc);
  gd->addWidget(bloc, 2, 0);
  auto* types = new QGroupBox(Distance);
  types->setObjectName("DType");
  auto* ht = new QVBoxLayout(types);
  ht->setContentsMargins(4, 2, 4, 2);
  ht->setSpacing(0);
  // The group belongs to the window. Ids 0 (Pente) and 1 (Horizontale) are the values of
  // Form.DType and of DTypeClick.
  DType = new QButtonGroup(this);
  DTypePente = new QRadioButton("Pente", types);
  DTypeHorizontale = new QRadioButton("Horizontale", types);
  DType->addButton(DTypePente, 0);
  DType->addButton(DTypeHorizontale, 1);
  ht->addWidget(DTypePente);
  ht->addWidget(DTypeHorizontale);
  gd->addWidget(types, 2, 1);
  gd->addWidget(precision(Distance, Champ::DPrec1, "Cste (mm)  ", Champ::DPrec2, "Prop (ppm )", "Précision "), 2, 2, 1, 2);
  for (int k = 0; k < 3; ++k) gd->setColumnStretch(k, 1);
  panneau->addWidget(Distance);

  panneau->addStretch();
  auto* valide = new QHBoxLayout;
  MesureValide = new QPushButton("Valider la mesure", PanneauMesure);
  MesureValide->setObjectName("MesureValide");
  MesureAbandon = new QPushButton("Abandon", PanneauMesure);
  MesureAbandon->setObjectName("MesureAbandon");
  valide->addStretch();
  valide->addWidget(MesureValide);
  valide->addWidget(MesureAbandon);
  valide->addStretch();
  panneau->addLayout(valide);

  // These are the starting styles; Montre_Formulaire restyles each label with its Etiquette's
  // tint.
  for (QLabel* l : {HorEcart, VertZ0, DEcart}) l->setStyleSheet(Style_Etiquette(QColor(215, 182, 176), Couleur::Texte));
  for (QLabel* l : {HorMoyenne, VertMoyenne, DMoyenne})
    l->setStyleSheet(Style_Etiquette(QColor(192, 220, 192), Couleur::Texte));

  ListeMesures = new QTreeWidget(centre);
  ListeMesures->setObjectName("ListeMesures");
  ListeMesures->setHeaderHidden(true);
  ListeMesures->setFont(Police(11, true));
  ListeMesures->setIndentation(19);
  ListeMesures->setContextMenuPolicy(Qt::CustomContextMenu);
  MenuMesures = new QMenu(this);
  MenuMesures->setObjectName("MenuMesures");
  // The two insertion entries are shown disabled; only "Supprimer" acts.
  MenuMesures->addAction(QString::fromUtf8("Insérer avant"))->setEnabled(false);
  MenuMesures->addAction(QString::fromUtf8("Insérer à la fin"))->setEnabled(false);
  Supprimer1 = MenuMesures->addAction("Supprimer");
  connect(Supprimer1, &QAction::triggered, this, &TSaisie::Supprimer1Click);
  connect(ListeMesures, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { MenuMesures->popup(ListeMesures->viewport()->mapToGlobal(p)); });
  // ListeMesuresChange: a new current measurement node is opened; ListeMesuresClick: a
  // click opens the node under the mouse (once, when the click itself made it current).
  connect(ListeMesures, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* e, QTreeWidgetItem*) {
    Noeud* n = Noeud_De(e);
    // A station made current opens nothing here. Because the marker is not set, a click on a
    // station still reaches Ouvre through itemClicked.
    if (!n || n->Est_Station()) return;
    ouvert_au_changement_ = e;
    Ouvre(e);
  });
  connect(ListeMesures, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* e, int) {
    // When the click itself made the item current, it was already opened on the change, so this
    // click is skipped once.
    if (e == ouvert_au_changement_) {
      ouvert_au_changement_ = nullptr;
      return;
    }
    Ouvre(e);
  });

  // The file actions: their dialogs, and the operation each runs on the names chosen.
  FOImp = Cree_Action({"FOImp", QString::fromUtf8("Charger un imprimé"), QString::fromUtf8("imprimé topo (*.imp)"),
                       "imp", false, false},
                      "Ctrl+I", &TSaisie::ChargeFicClick);
  FSImp = Cree_Action({"FSImp", QString::fromUtf8("Enregistrer l'imprimé"), QString(), "imp", true, false}, "Ctrl+S",
                      &TSaisie::ExportFicClick);
  FSObs = Cree_Action({"FSObs", "Exporter vers Quilom", QString::fromUtf8("Données QUIL (*.obs)"), "obs", true, false},
                      "Ctrl+O", &TSaisie::Export1Click);
  FODC = Cree_Action({"FODC", "Trimble", "DC 10.70 (*.dc);;Sokkia DR33 (*.crd);;tous (*.*)", "dc", false, true},
                     "Ctrl+A", &TSaisie::Trimble1Click);
  FOGDM = Cree_Action({"FOGDM", "Trimble GDM", "Trimble Geodimeter (*.job);;tous (*.*)", "job", false, true}, "Ctrl+G",
                      &TSaisie::FOGDMAccept);
  FOGSI = Cree_Action({"FOGSI", "Leica GSI 8 et GSI 16", "Leica (*.gsi);;tous (*.*)", "gsi", false, true}, "Ctrl+L",
                      &TSaisie::Leica1Click);
  FOGTS = Cree_Action({"FOGTS", "Topcon GTS-7", "Topcon GTS7 (*.gts7);;tous (*.*)", "gts7", false, true}, "Ctrl+T",
                      &TSaisie::FOGTSAccept);
  // The save shortcut belongs to "Enregistrer l'imprimé" alone.
  FOSdr = Cree_Action({"FOSdr", "Ouvrir...", "Sokkia (*.crd);;tous (*.*)", QString(), false, false}, nullptr,
                      &TSaisie::FOSdrAccept);

  // The four buttons under the panel, two by two within its width.
  boutons_ = new QWidget(centre);
  // The button block is as wide as the panel, so the four buttons sit two by two under it.
  boutons_->setFixedWidth(PanneauMesure->width());
  auto* hb = new QGridLayout(boutons_);
  hb->setContentsMargins(0, 0, 0, 0);
  ChargeFic = new QPushButton(FOImp->text(), boutons_);
  ChargeFic->setObjectName("ChargeFic");
  EnregFic = new QPushButton(FSImp->text(), boutons_);
  EnregFic->setObjectName("EnregFic");
  EnregObs = new QPushButton(FSObs->text(), boutons_);
  EnregObs->setObjectName("EnregObs");
  Quitter = new QPushButton("Quitter", boutons_);
  Quitter->setObjectName("Quitter");
  hb->addWidget(ChargeFic, 0, 0);
  hb->addWidget(EnregFic, 0, 1);
  hb->addWidget(EnregObs, 1, 0);
  hb->addWidget(Quitter, 1, 1);
  // The buttons trigger the same actions as the menu, so both go through the same file dialog.
  connect(ChargeFic, &QPushButton::clicked, FOImp, &QAction::trigger);
  connect(EnregFic, &QPushButton::clicked, FSImp, &QAction::trigger);
  connect(EnregObs, &QPushButton::clicked, FSObs, &QAction::trigger);
  connect(Quitter, &QPushButton::clicked, this, &QWidget::close);

  auto* menu_fichiers = menuBar()->addMenu("Fichiers");
  menu_fichiers->addAction(FOImp);
  // The menu entry gets a short text after the button has copied the long title.
  FOImp->setText("Charger");
  auto* importer = menu_fichiers->addMenu("Importer");
  importer->addAction(FODC);
  FODC->setText("Trimble ACU");
  MenuImporter = importer;
  importer->addAction(FOGDM);
  importer->addAction(FOGSI);
  FOGSI->setText("Leica GSI");
  importer->addAction(FOSdr);
  FOSdr->setText("Sokkia");
  importer->addAction(FOGTS);
  menu_fichiers->addAction(FSImp);
  menu_fichiers->addAction(FSObs);
  // Quitting from the menu goes through closeEvent, as the button does.
  menu_fichiers->addAction("Quitter", this, &QWidget::close);
  auto* menu_mesure = menuBar()->addMenu("Mesure");
  auto* enregistrer = menu_mesure->addAction("Enregistrer", this, &TSaisie::MesureValideClick);
  enregistrer->setShortcut(QKeySequence("Ctrl+W"));
  menu_mesure->addAction("Abandonner")->setShortcut(QKeySequence("Ctrl+Z"));
  auto* tolerances = menuBar()->addAction(QString::fromUtf8("Tolérances"));
  connect(tolerances, &QAction::triggered, this, &TSaisie::MITolerancesClick);

  connect(MesureValide, &QPushButton::clicked, this, &TSaisie::MesureValideClick);
  connect(Reference, &QCheckBox::clicked, this, [this](bool coche) {
    ReferenceClick(carnet_, coche);
    Montre_Formulaire();
  });
  connect(DType, &QButtonGroup::idClicked, this, [this](int id) {
    DTypeClick(carnet_, id);
    Montre_Formulaire();
  });
  connect(NivelDirect, &QCheckBox::toggled, this, &TSaisie::NivelDirectClick);

  // Clicking into a reading (or pressing on the reference box) marks a pending change.
  for (Champ c : {Champ::HorCG, Champ::HorCD, Champ::VertCG, Champ::VertCD, Champ::DMesure1, Champ::DMesure2,
                  Champ::DMesure3})
    Edit(c)->installEventFilter(this);
  Reference->installEventFilter(this);

  // The tab key visits the list, the date, the target and the readings; the station, the
  // instrument height, the precisions, the check boxes, the tree and the buttons under the
  // panel are reached with the mouse.
  for (QWidget* w : std::initializer_list<QWidget*>{Station, Edit(Champ::ha), Edit(Champ::HPrec1), Edit(Champ::Hprec2),
                                                   Edit(Champ::VPrec1), Edit(Champ::VPrec2), Edit(Champ::DPrec1),
                                                   Edit(Champ::DPrec2), Reference, NivelDirect, ListeMesures,
                                                   ChargeFic, EnregFic, EnregObs, Quitter, MesureAbandon})
    w->setFocusPolicy(Qt::ClickFocus);
  QWidget* ordre[] = {ListeStations, DateMesure, Vise, Edit(Champ::hv), Edit(Champ::HorCG), Edit(Champ::HorCD),
                      Edit(Champ::VertCG), Edit(Champ::VertCD), Edit(Champ::DMesure1), Edit(Champ::DMesure2),
                      Edit(Champ::DMesure3), Edit(Champ::CstePrisme), DTypePente, MesureValide};
  // Each pair links one widget to the next, from the list to "Valider la mesure".
  for (size_t i = 0; i + 1 < std::size(ordre); ++i) setTabOrder(ordre[i], ordre[i + 1]);

  // "Enregistrer" is included so that Ctrl+W also passes through a focused field.
  auto* raccourcis = new Raccourcis_De_La_Fenetre(this, {FOImp, FODC, FOGDM, FOGSI, FOSdr, FOGTS, FSImp, FSObs,
                                                         enregistrer});
  // Installed after the focus policies are set, so every widget that can take focus, by click or
  // by tab, hands these keys to the window.
  for (QWidget* w : centre->findChildren<QWidget*>())
    if (w->focusPolicy() != Qt::NoFocus) w->installEventFilter(raccourcis);

  // No less than the panel with the buttons under it and narrow lists beside it.
  boutons_->adjustSize();
  // With the 440-pixel panel, the content is at least 560 wide; the scroll area scrolls when the
  // window is smaller.
  centre->setMinimumSize(PanneauMesure->width() + 2 * Marge_Liste_Minimale,
                         4 + PanneauMesure->height() + 4 + boutons_->height() + 8);
  centre->installEventFilter(this);
  defilement->setWidget(centre);
  setCentralWidget(defilement);

  resize(804, 631);
  plateforme::Ouvre_Dans_L_Ecran(*this);
}

bool TSaisie::eventFilter(QObject* objet, QEvent* e) {
  // The scroll area resizes the content, not only the window, so the layout is redone on the
  // content's own resize.
  if (objet == centre_) {
    if (e->type() == QEvent::Resize) FormResize();
    return QMainWindow::eventFilter(objet, e);
  }
  // Any press in a filtered reading or the reference box counts as a change of the open
  // measurement; the list's viewport is left out.
  if (e->type() == QEvent::MouseButtonPress && objet != ListeStations->viewport()) carnet_.Invalidation();
  // The context event is consumed even when nothing is under the mouse, so no other menu appears.
  if (objet == ListeStations->viewport() && e->type() == QEvent::ContextMenu) {
    auto* menu = static_cast<QContextMenuEvent*>(e);
    // A context request from the keyboard renames nothing: only the item under the mouse.
    if (menu->reason() == QContextMenuEvent::Mouse) {
      QListWidgetItem* item = ListeStations->itemAt(menu->pos());
      if (item) Renomme(ListeStations->row(item));
    }
    return true;
  }
  return QMainWindow::eventFilter(objet, e);
}

void TSaisie::resizeEvent(QResizeEvent* e) {
  QMainWindow::resizeEvent(e);
  FormResize();
}

// The entry panel stays centred; the point list and the tree share the sides.
void TSaisie::FormResize() {
  const int largeur = centre_->width(), hauteur = centre_->height();
  // For content 804 wide, the panel starts at 182. Each list is then 172 wide, and the tree starts
  // at 182 + 440 + 5 = 627.
  const int gauche = (largeur - PanneauMesure->width()) / 2;
  PanneauMesure->move(gauche, 4);
  ListeStations->setGeometry(5, 4, std::max(0, gauche - 10), std::max(0, hauteur - 8));
  ListeMesures->setGeometry(gauche + PanneauMesure->width() + 5, 4, ListeStations->width(), std::max(0, hauteur - 8));
  boutons_->adjustSize();
  // The buttons sit 4 below the panel, or lower against the bottom edge when the content is
  // taller.
  boutons_->move(gauche + (PanneauMesure->width() - boutons_->width()) / 2,
                 std::max(PanneauMesure->y() + PanneauMesure->height() + 4, hauteur - boutons_->height() - 8));
}

void TSaisie::Montre_Formulaire() {
  const Formulaire& f = carnet_.Form;
  // Text is set only when it differs, so the cursor and the selection of a field being typed in
  // are not reset.
  auto texte = [](QLineEdit* e, const std::string& t) {
    QString q = Q(t);
    if (e->text() != q) e->setText(q);
  };
  texte(Station, f.Station);
  texte(Vise, f.Vise);
  for (int i = 0; i < Nombre_Champs; ++i) {
    texte(Edits[i], f.Textes[i]);
    // A field that does not convert turns pink and gets a tooltip; a valid one returns to the
    // default style.
    Edits[i]->setStyleSheet(f.Invalide[i] ? "QLineEdit { background-color: rgb(255,200,200); }" : QString());
    Edits[i]->setToolTip(f.Invalide[i] ? QString::fromUtf8("Nombre non reconnu") : QString());
  }
  auto etiquette = [](QLabel* l, const Etiquette& e, const QColor& fond) {
    l->setText(Q(e.Texte));
    l->setStyleSheet(Style_Etiquette(fond, e.Teinte));
  };
  const Etiquettes_Resultat& r = f.Resultats;
  etiquette(HorEcart, r.HorEcart, QColor(215, 182, 176));
  etiquette(VertZ0, r.VertZ0, QColor(215, 182, 176));
  etiquette(DEcart, r.DEcart, QColor(215, 182, 176));
  etiquette(HorMoyenne, r.HorMoyenne, QColor(192, 220, 192));
  etiquette(VertMoyenne, r.VertMoyenne, QColor(192, 220, 192));
  etiquette(DMoyenne, r.DMoyenne, QColor(192, 220, 192));
  {
    // Signals are blocked so that showing the form's state is not taken as a user change.
    QSignalBlocker b(Reference);
    Reference->setChecked(f.Reference);
  }
  {
    QSignalBlocker b(DType);
    // Any other value leaves both unchecked. An exclusive group will not uncheck its checked
    // button, so exclusivity is lifted for that one step.
    if (f.DType == 0 || f.DType == 1) {
      DType->button(f.DType)->setChecked(true);
    } else if (DType->checkedButton()) {
      DType->setExclusive(false);
      DType->checkedButton()->setChecked(false);
      DType->setExclusive(true);
    }
  }
  {
    QSignalBlocker b(DateMesure);
    QDate d = Date_De(f.DateMesure);
    // With signals blocked, showing the date does not call DateMesureChange back.
    if (DateMesure->date() != d) DateMesure->setDate(d);
  }
  // The point list is rebuilt only when the field book's version of it has changed.
  if (carnet_.ListePoints.Version() != version_points_) Rafraichit_Stations();
}

void TSaisie::Rafraichit_Stations() {
  version_points_ = carnet_.ListePoints.Version();
  ListeStations->clear();
  for (const std::string& n : carnet_.ListePoints.Noms()) ListeStations->addItem(Q(n));
}

QTreeWidgetItem* TSaisie::Element(const Noeud* n) const {
  auto it = elements_.find(n);
  return it == elements_.end() ? nullptr : it->second;
}

Noeud* TSaisie::Noeud_De(QTreeWidgetItem* e) const {
  if (!e) return nullptr;
  // The node's address was stored in Noeud_Ajoute, so the node must still be alive while its item
  // exists.
  return reinterpret_cast<Noeud*>(e->data(0, Qt::UserRole).value<quintptr>());
}

void TSaisie::Noeud_Ajoute(const Noeud& n) {
  auto* e = new QTreeWidgetItem(QStringList(Q(n.Texte)));
  e->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(&n)));
  // A measurement's parent station must already have its item, since it is looked up here to take
  // the child.
  if (n.Est_Station())
    ListeMesures->addTopLevelItem(e);
  else
    Element(n.Parent)->addChild(e);
  elements_[&n] = e;
}

void TSaisie::Noeud_Supprime(const Noeud& n) {
  QTreeWidgetItem* e = Element(&n);
  if (!e) return;
  // Only the direct children are dropped from the map; deleting the item deletes their items with
  // it.
  for (const auto& enfant : n.Enfants) elements_.erase(enfant.get());
  elements_.erase(&n);
  if (ouvert_au_changement_ == e) ouvert_au_changement_ = nullptr;
  // The selection that moves because its node goes opens nothing.
  QSignalBlocker b(ListeMesures);
  delete e;
}

void TSaisie::Texte_Change(const Noeud& n) {
  if (QTreeWidgetItem* e = Element(&n)) e->setText(0, Q(n.Texte));
}

void TSaisie::Depliage_Change(const Noeud& n, bool tous) {
  QTreeWidgetItem* e = Element(&n);
  if (!e) return;
  // With tous, the direct children also take their own state, one level down.
  e->setExpanded(n.Deplie);
  if (tous)
    for (const auto& enfant : n.Enfants)
      if (QTreeWidgetItem* f = Element(enfant.get())) f->setExpanded(enfant->Deplie);
}

void TSaisie::Ouvre(QTreeWidgetItem* e) {
  ListeMesuresClick(carnet_, *this, Noeud_De(e));
  // A refused question leaves the measurement that is open selected.
  if (carnet_.NoeudSelection != Noeud_De(e)) {
    QSignalBlocker b(ListeMesures);
    ListeMesures->setCurrentItem(Element(carnet_.NoeudSelection));
  }
  Montre_Formulaire();
}

void TSaisie::MesureValideClick() {
  // An edit being typed in gives its text first, as leaving it would.
  for (int i = 0; i < Nombre_Champs; ++i)
    if (Edits[i]->hasFocus()) CorrClavier(carnet_, static_cast<Champ>(i));
  // The names are taken as the edits show them, whether they were typed, dropped or displayed.
  carnet_.Form.Station = S(Station->text());
  carnet_.Form.Vise = S(Vise->text());
  ::MesureValideClick(carnet_, *this);
  Montre_Formulaire();
  // The focus returns to the target for the next measurement.
  Vise->setFocus();
}

void TSaisie::Supprimer1Click() {
  ::Supprimer1Click(carnet_, *this, Noeud_De(ListeMesures->currentItem()));
  Montre_Formulaire();
}

void TSaisie::Renomme(int index) {
  if (index < 0 || index >= ListeStations->count()) return;
  QString ancien = ListeStations->item(index)->text();
  bool ok = false;
  // A cancelled dialog renames nothing; an accepted one passes the text as typed, even when empty
  // or unchanged.
  QString nouveau = QInputDialog::getText(this, QString::fromUtf8("Renuméroter %1").arg(ancien), "Nouveau Numero",
                                          QLineEdit::Normal, ancien, &ok);
  if (!ok) return;
  Renomme_Point(carnet_, *this, S(ancien), S(nouveau));
  Montre_Formulaire();
}

QStringList TSaisie::Choisit(const Action_Fichier& a) {
  // When Choix_Fichiers is set, it answers in place of the file dialog.
  if (Choix_Fichiers) return Choix_Fichiers(a);
  // In the current folder, the working folder of the field book. The save dialogs do not
  // ask before replacing a file.
  return plateforme::Choisit_Fichiers(this, {.Nom = a.Nom,
                                             .Titre = a.Titre,
                                             .Filtre = a.Filtre,
                                             .Existant = !a.Enregistre,
                                             .Suffixe = a.Extension,
                                             .Plusieurs = a.Plusieurs,
                                             .Sans_Confirmation = true});
}

QAction* TSaisie::Cree_Action(const Action_Fichier& a, const char* raccourci,
                              void (TSaisie::*accepte)(const QStringList&)) {
  auto* action = new QAction(a.Titre, this);
  action->setObjectName(a.Nom);
  if (raccourci) action->setShortcut(QKeySequence(raccourci));
  connect(action, &QAction::triggered, this, [this, a, accepte] {
    QStringList noms = Choisit(a);
    // A cancelled dialog gives an empty list and runs nothing, so every handler can take
    // noms.front().
    if (!noms.isEmpty()) (this->*accepte)(noms);
  });
  return action;
}

namespace {

// The path is built from UTF-16, so non-ASCII file names are kept.
std::filesystem::path Chemin(const QString& nom) { return std::filesystem::path(nom.toStdU16String()); }

std::vector<std::filesystem::path> Chemins(const QStringList& noms) {
  std::vector<std::filesystem::path> r;
  for (const QString& n : noms) r.push_back(Chemin(n));
  return r;
}

}  // namespace

void TSaisie::ChargeFicClick(const QStringList& noms) {
  ChargeImprime(carnet_, *this, Chemin(noms.front()));
  Montre_Formulaire();
}

void TSaisie::ExportFicClick(const QStringList& noms) { EnregistreImprime(carnet_, *this, Chemin(noms.front())); }

void TSaisie::Export1Click(const QStringList& noms) { ExporteObservations(carnet_, *this, Chemin(noms.front())); }

void TSaisie::Trimble1Click(const QStringList& noms) {
  ImporteDC(carnet_, *this, Chemins(noms));
  Montre_Formulaire();
}

void TSaisie::FOSdrAccept(const QStringList& noms) {
  // Only the first name chosen is imported.
  ImporteSDR(carnet_, *this, Chemins(noms.mid(0, 1)));
  Montre_Formulaire();
}

void TSaisie::Leica1Click(const QStringList& noms) {
  ImporteGSI(carnet_, *this, Chemins(noms));
  Montre_Formulaire();
}

void TSaisie::FOGDMAccept(const QStringList& noms) {
  ImporteGDM(carnet_, *this, Chemins(noms));
  Montre_Formulaire();
}

void TSaisie::FOGTSAccept(const QStringList& noms) {
  ImporteGTS(carnet_, *this, Chemins(noms));
  Montre_Formulaire();
}

// The window closes: a field book changed since it was saved is offered for saving first;
// the working folder is kept for the next run.
void TSaisie::closeEvent(QCloseEvent* e) {
  // The question comes only when something is unsaved and the book holds at least one measurement.
  if (!carnet_.ImprimeEnregistre && carnet_.ListeMesures.Nombre_Mesures() > 0) {
    QMessageBox boite(QMessageBox::Question, "Confirmation",
                      QString::fromUtf8("L'imprimé a changé depuis son dernier enregistrement. L'enregistrer avant de quitter ?"),
                      QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    boite.button(QMessageBox::Save)->setText("Enregistrer");
    boite.button(QMessageBox::Discard)->setText("Ne pas enregistrer");
    boite.button(QMessageBox::Cancel)->setText("Annuler");
    boite.setDefaultButton(QMessageBox::Save);
    int r = boite.exec();
    // Cancel, or closing the box without a choice, keeps the window open.
    if (r == QMessageBox::Cancel || r == -1) {
      e->ignore();
      return;
    }
    if (r == QMessageBox::Save) {
      QStringList noms = Choisit({"FSImp", QString::fromUtf8("Enregistrer l'imprimé"), QString(), "imp", true, false});
      // A cancelled save dialog, or a save that fails, also keeps the window open.
      if (noms.isEmpty() || !EnregistreImprime(carnet_, *this, Chemin(noms.front()))) {
        e->ignore();
        return;
      }
    }
  }
  plateforme::Ecrit_Registre("Directory", carnet_.Repertoire);
  // The tree is emptied while the window still observes the list, so the removals still reach the
  // tree items.
  carnet_.Vide_Arbre();
  e->accept();
}

void TSaisie::MITolerancesClick() {
  // The dialog writes into carnet_.Tol itself, and both of its exits store the values, so the
  // result of exec is not needed.
  TFormTolerances dialogue(carnet_.Tol, this);
  dialogue.exec();
}

void TSaisie::NivelDirectClick(bool coche) {
  // Unchecking does nothing. Checking shows the warning and undoes the tick with signals blocked,
  // so toggled does not come back here.
  if (!coche) return;
  QMessageBox boite(QMessageBox::Warning, "Avertissement", QString::fromUtf8("Non implémenté"), QMessageBox::Ignore, this);
  boite.exec();
  QSignalBlocker b(NivelDirect);
  NivelDirect->setChecked(false);
}

void TSaisie::Boite_Message(const std::string& texte) {
  plateforme::Signale(this, QString::fromUtf8(Titre_Carnex), Q(texte));
}

bool TSaisie::Confirmation(const std::string& texte) {
  QMessageBox boite(QMessageBox::Question, "Confirmation", Q(texte), QMessageBox::Yes | QMessageBox::No, this);
  boite.button(QMessageBox::Yes)->setText("Oui");
  boite.button(QMessageBox::No)->setText("Non");
  return boite.exec() == QMessageBox::Yes;
}

bool TSaisie::Avertissement(const std::string& texte) {
  QMessageBox boite(QMessageBox::Warning, "Avertissement", Q(texte), QMessageBox::Yes | QMessageBox::No, this);
  boite.button(QMessageBox::Yes)->setText("Oui");
  boite.button(QMessageBox::No)->setText("Non");
  return boite.exec() == QMessageBox::Yes;
}

void TSaisie::Compte_Rendu(const std::string& texte, const std::vector<std::string>& lignes) {
  QStringList tout;
  for (const std::string& l : lignes) tout << Q(l);
  QStringList debut = tout.mid(0, 20);
  // Over 20 lines, the first 20 are shown with the total: 35 lines give 20 plus "… (35 lignes en
  // tout)". All 35 go in the details.
  if (tout.size() > 20) debut << QString::fromUtf8("… (%1 lignes en tout)").arg(tout.size());
  QMessageBox boite(QMessageBox::Warning, QString::fromUtf8(Titre_Carnex), Q(texte) + "\n\n" + debut.join("\n"),
                    QMessageBox::Ok, this);
  if (tout.size() > 20) boite.setDetailedText(tout.join("\n"));
  boite.exec();
}

bool TSaisie::Dialogue_Import(Saisie_Import& saisie, Precisions_Import& precisions) {
  TFormDC dialogue(saisie, this);
  dialogue.Precisions_En_Vigueur(precisions);
  // A rejected dialog returns false and leaves saisie and precisions as they were.
  if (dialogue.exec() != QDialog::Accepted) return false;
  saisie = dialogue.Saisie();
  precisions = dialogue.Precisions();
  return true;
}
