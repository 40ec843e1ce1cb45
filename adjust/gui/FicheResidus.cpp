#include "FicheResidus.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <set>

#include "Dessin_Plan.h"
#include "Fenetres.h"
#include "Nombres.h"
#include "Plan_Reseau.h"
#include "Verdict.h"

using plateforme::Q;

// The rows of the review as the grid sees them: the grid never reorders them itself.
class Modele_Residus : public QAbstractTableModel {
 public:
  explicit Modele_Residus(const std::vector<TResMesure>& lignes, QObject* parent)
      : QAbstractTableModel(parent), lignes_(lignes) {}

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(lignes_.size());
  }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 4; }
  QVariant data(const QModelIndex& i, int role) const override {
    if (!i.isValid() || i.row() >= rowCount()) return {};
    const TResMesure& l = lignes_[static_cast<size_t>(i.row())];
    if (role == Qt::DisplayRole) return Q(Texte_Cellule(l, i.column()));
    return {};
  }
  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    static const char* const titres[4] = {"Station", "Point visé", "Type", "Rés normal"};
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 4) return QString(titres[section]);
    return QAbstractTableModel::headerData(section, o, role);
  }
  void Tout_Change() {
    beginResetModel();
    endResetModel();
  }
  void Rangee_Changee(int rangee) { emit dataChanged(index(rangee, 0), index(rangee, 3)); }

 private:
  const std::vector<TResMesure>& lignes_;
};

// The titles of the review's columns: each needs the width of its text with the sort mark,
// which any of them may carry.
class Titres_Revue : public QHeaderView {
 public:
  explicit Titres_Revue(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

  // The width of section `section` that shows its title whole beside the sort mark, as the
  // style lays them out.
  int Largeur_Titre(int section) const {
    QStyleOptionHeader o;
    initStyleOption(&o);
    o.section = section;
    o.text = model()->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString();
    o.sortIndicator = QStyleOptionHeader::SortDown;
    int largeur = style()->sizeFromContents(QStyle::CT_HeaderSection, &o, QSize(), this).width();
    // What the style leaves to the text at that width, the mark aside.
    o.rect = QRect(0, 0, largeur, sizeHint().height());
    const int place = style()->subElementRect(QStyle::SE_HeaderLabel, &o, this).width();
    largeur += std::max(0, fontMetrics().horizontalAdvance(o.text) - place);
    return largeur;
  }
};

namespace {

// The cells of the data rows: an inactive measure in red italics, the others in black; the
// names and the type from the cell's top-left corner, the residuals lined up on the right.
class GrilleDrawCell : public QStyledItemDelegate {
 public:
  GrilleDrawCell(const std::vector<TResMesure>& lignes, QObject* parent)
      : QStyledItemDelegate(parent), lignes_(lignes) {}

  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& i) const override {
    if (i.row() >= static_cast<int>(lignes_.size())) return;
    const TResMesure& l = lignes_[static_cast<size_t>(i.row())];
    const bool choisie = option.state & QStyle::State_Selected;
    p->save();
    // An excluded measure keeps its red on a light tint of the selection, where the red on
    // the selection's own colour would not be read.
    QColor fond = option.palette.color(choisie ? QPalette::Highlight : QPalette::Base);
    if (choisie && !l.Actif) {
      const QColor base = option.palette.color(QPalette::Base);
      fond = QColor((fond.red() + 4 * base.red()) / 5, (fond.green() + 4 * base.green()) / 5,
                    (fond.blue() + 4 * base.blue()) / 5);
    }
    p->fillRect(option.rect, fond);
    QFont f = option.font;
    f.setItalic(!l.Actif);
    p->setFont(f);
    p->setPen(!l.Actif ? QColor(Qt::red) : option.palette.color(choisie ? QPalette::HighlightedText : QPalette::Text));
    const int marge = option.fontMetrics.horizontalAdvance(' ');
    const QRect zone = option.rect.adjusted(marge, 0, -marge, 0);
    const QString texte = i.data(Qt::DisplayRole).toString();
    if (i.column() == Colonne_Residu)
      p->drawText(zone, Qt::AlignRight | Qt::AlignVCenter, texte.trimmed());
    else
      p->drawText(zone, Qt::AlignLeft | Qt::AlignVCenter, texte);
    p->restore();
  }

 private:
  const std::vector<TResMesure>& lignes_;
};

}  // namespace

namespace {

// The plan's share of the review's width when it opens.
constexpr int Largeur_Plan = 460;

}  // namespace

TFResidu::TFResidu(QWidget* owner, Donnees& d, Etat_Tri& tri) : QDialog(owner), d_(d), tri_(tri) {
  setObjectName("FResidu");
  setWindowTitle("Résidus de compensation");
  setFont(plateforme::Police_Fenetre());

  LSigma0 = new QLabel(Q("Sigma 0 : " + plateforme::Format_Fixe(d.Sigma0, 0, 4)));
  LSigma0->setObjectName("LSigma0");
  QFont gras = LSigma0->font();
  gras.setBold(true);
  LSigma0->setFont(gras);
  LSigma0->setAlignment(Qt::AlignCenter);
  LVerdict = new QLabel(Q(Resume_Verdict(d.Verdict)));
  LVerdict->setObjectName("LVerdict");
  LVerdict->setAlignment(Qt::AlignCenter);
  LVerdict->setWordWrap(true);
  // Without "Compenser" nothing was solved: nothing to say.
  LVerdict->setVisible(d.Verdict.Calcule);

  CBInactif = new QCheckBox("Afficher les mesures &inactives");
  CBInactif->setObjectName("CBInactif");
  CBInactif->setChecked(true);
  connect(CBInactif, &QCheckBox::clicked, this, &TFResidu::CBInactifClick);

  Grille = new QTableView;
  Grille->setObjectName("Grille");
  titres_ = new Titres_Revue(Grille);
  Grille->setHorizontalHeader(titres_);
  modele_ = new Modele_Residus(ListeLignes, this);
  Grille->setModel(modele_);
  // Tab leaves the grid for the buttons; the arrows move in it.
  Grille->setTabKeyNavigation(false);
  Grille->setItemDelegate(new GrilleDrawCell(ListeLignes, this));
  Grille->setSortingEnabled(false);
  Grille->setShowGrid(true);
  Grille->setSelectionMode(QAbstractItemView::ContiguousSelection);
  Grille->setSelectionBehavior(QAbstractItemView::SelectItems);
  Grille->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grille->setWordWrap(false);
  Grille->verticalHeader()->hide();
  // Rows as high as the font asks, all alike so that long lists scroll at once.
  Grille->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  Grille->verticalHeader()->setDefaultSectionSize(Grille->fontMetrics().height() + 4);
  QHeaderView* titres = Grille->horizontalHeader();
  // The columns share the grid's width, none narrower than its title with the sort mark.
  titres->setSectionResizeMode(QHeaderView::Fixed);
  titres->setHighlightSections(false);
  titres->setSectionsClickable(false);
  titres->setDefaultAlignment(Qt::AlignCenter);
  titres->viewport()->installEventFilter(this);
  Grille->viewport()->installEventFilter(this);
  Grille->installEventFilter(this);

  BBCompense = plateforme::Bouton_Standard(plateforme::Genre_Bouton::OK, "&Accepter");
  BBCompense->setObjectName("BBCompense");
  BBCompense->setDefault(true);
  BBQuitter = plateforme::Bouton_Standard(plateforme::Genre_Bouton::Reessayer, "&Recalculer");
  BBQuitter->setObjectName("BBQuitter");
  connect(BBCompense, &QPushButton::clicked, this, &TFResidu::BBCompenseClick);
  connect(BBQuitter, &QPushButton::clicked, this, &TFResidu::BBQuitterClick);

  auto* disposition = new QVBoxLayout(this);
  disposition->addWidget(LSigma0);
  disposition->addWidget(LVerdict);
  disposition->addWidget(CBInactif);
  // The plan beside the grid, drawn from the current iteration.
  Plan = new TDessinPlan;
  Plan->Montre(Forme_Plan(d_, Source_Residus::Equations));
  connect(Plan, &TDessinPlan::Visee_Choisie, this, &TFResidu::Choisit_Mesure);
  connect(Grille->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { Surligne_Choix(); });
  auto* partage = new QSplitter(Qt::Horizontal);
  partage->setObjectName("Partage");
  partage->setChildrenCollapsible(false);
  partage->addWidget(Grille);
  partage->addWidget(Plan);
  partage->setStretchFactor(0, 0);
  partage->setStretchFactor(1, 1);
  disposition->addWidget(partage, 1);
  auto* bas = new QHBoxLayout;
  bas->addWidget(BBCompense);
  bas->addStretch();
  bas->addWidget(BBQuitter);
  disposition->addLayout(bas);
  // The keyboard goes through the window in the order it reads; the review opens on the grid.
  setTabOrder(CBInactif, Grille);
  setTabOrder(Grille, BBCompense);
  setTabOrder(BBCompense, BBQuitter);
  Grille->setFocus();

  // The design size, wide enough for every title whole with the sort mark.
  int titres_entiers = 0;
  for (int c = 0; c < 4; ++c) titres_entiers += titres_->Largeur_Titre(c);
  const QMargins marges = disposition->contentsMargins();
  const int grille = titres_entiers + 2 * Grille->frameWidth() +
                     Grille->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, Grille);
  const int largeur_grille = std::max(310 - marges.left() - marges.right(), grille);
  Grille->setMinimumWidth(grille);
  resize(largeur_grille + marges.left() + marges.right() + partage->handleWidth() + Largeur_Plan, 596);
  partage->setSizes({largeur_grille, Largeur_Plan});
  setSizeGripEnabled(true);

  Place(owner);
  // After "Recalculer", the rows as the person sorted them in the review before.
  ListeLignes = ::Remplit_Liste(d_, CBInactif->isChecked());
  Retrie_Lignes(ListeLignes, tri_);
  Affiche_Grille();
}

TFResidu::~TFResidu() = default;

void TFResidu::Place(QWidget* owner) {
  if (!owner) return;
  QWidget* fenetre = owner->window();
  const QRect principale = fenetre->frameGeometry();
  QScreen* ecran = fenetre->screen();
  const QRect zone = ecran ? ecran->availableGeometry() : QRect(0, 0, 1 << 14, 1 << 14);
  // Beside the main window, but whole on the screen.
  int gauche = std::min(principale.left() + principale.width(), zone.left() + zone.width() - width());
  int haut = std::min(principale.top(), zone.top() + zone.height() - height());
  move(std::max(gauche, zone.left()), std::max(haut, zone.top()));
}

void TFResidu::Remplit_Liste() {
  ListeLignes = ::Remplit_Liste(d_, CBInactif->isChecked());
  Affiche_Grille();
}

void TFResidu::Ajuste_Colonnes() {
  // Equal shares of the width, but no title cut: a column whose title needs more than its
  // share takes what it needs, and the others share the rest.
  int besoin[4];
  for (int c = 0; c < 4; ++c) besoin[c] = titres_->Largeur_Titre(c);
  bool pris[4] = {};
  int reste = Grille->viewport()->width(), libres = 4;
  for (bool change = true; change && libres > 0;) {
    change = false;
    for (int c = 0; c < 4; ++c)
      if (!pris[c] && besoin[c] > reste / libres) {
        pris[c] = true;
        reste -= besoin[c];
        --libres;
        change = true;
      }
  }
  int vus = 0;
  for (int c = 0; c < 4; ++c) {
    int largeur = besoin[c];
    if (!pris[c]) {
      // The last free column takes what the division leaves.
      largeur = std::max(besoin[c], reste / libres + (++vus == libres ? reste % libres : 0));
    }
    titres_->resizeSection(c, largeur);
  }
}

void TFResidu::Affiche_Grille() {
  modele_->Tout_Change();
  Surligne_Choix();
  // The header lays its sections out afresh with the rows.
  Ajuste_Colonnes();
  // The title of the order shown carries the sort mark.
  QHeaderView* titres = Grille->horizontalHeader();
  titres->setSortIndicatorShown(tri_.Colonne >= 0);
  if (tri_.Colonne >= 0)
    titres->setSortIndicator(tri_.Colonne, Ordre_Croissant(tri_) ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void TFResidu::Trie(int colonne) {
  if (colonne < 0 || colonne > 3) return;
  Trie_Lignes(ListeLignes, colonne, tri_);
  Affiche_Grille();
}

void TFResidu::Bascule(int rangee) {
  if (rangee < 0 || rangee >= static_cast<int>(ListeLignes.size())) return;
  TResMesure& ligne = ListeLignes[static_cast<size_t>(rangee)];
  if (!Bascule_Ligne(d_, ligne)) return;
  modele_->Rangee_Changee(rangee);
  Plan->Change_Etat(ligne.Numero, ligne.Actif);
  Modifie = true;
}

void TFResidu::Surligne_Choix() {
  std::set<int> rangees;
  for (const QModelIndex& i : Grille->selectionModel()->selectedIndexes()) rangees.insert(i.row());
  std::set<int32_t> mesures, points;
  for (int r : rangees) {
    if (r < 0 || r >= static_cast<int>(ListeLignes.size())) continue;
    const TResMesure& l = ListeLignes[static_cast<size_t>(r)];
    switch (l.Genre) {
      case Genre_Ligne::Mesure: mesures.insert(l.Numero); break;
      case Genre_Ligne::Cliche:
        if (l.Numero >= 1 && l.Numero <= d_.NbCliches()) points.insert(d_.Cliches[l.Numero].Station);
        break;
      case Genre_Ligne::Repere:
        if (l.Numero >= 1 && l.Numero <= d_.NbReperes()) points.insert(d_.Reperes[l.Numero].Station);
        break;
    }
  }
  Plan->Surligne(std::move(mesures), std::move(points));
}

void TFResidu::Choisit_Mesure(int mesure) {
  for (size_t r = 0; r < ListeLignes.size(); ++r) {
    const TResMesure& l = ListeLignes[r];
    if (l.Genre != Genre_Ligne::Mesure || l.Numero != mesure) continue;
    const QModelIndex i = modele_->index(static_cast<int>(r), 0);
    Grille->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    Grille->scrollTo(i);
    return;
  }
}

bool TFResidu::eventFilter(QObject* objet, QEvent* e) {
  if (objet == Grille->viewport() && e->type() == QEvent::Resize) Ajuste_Colonnes();
  // Space or Enter on the current row is a click on it; Enter does not close the review.
  if (objet == Grille && e->type() == QEvent::KeyPress) {
    const auto* touche = static_cast<QKeyEvent*>(e);
    const int cle = touche->key();
    if (cle == Qt::Key_Space || cle == Qt::Key_Return || cle == Qt::Key_Enter) {
      if (Grille->currentIndex().isValid()) Bascule(Grille->currentIndex().row());
      return true;
    }
    // Ctrl+Tab leaves the grid as Tab does, Ctrl+Shift+Tab as Shift+Tab.
    if ((touche->modifiers() & Qt::ControlModifier) && (cle == Qt::Key_Tab || cle == Qt::Key_Backtab)) {
      if (cle == Qt::Key_Backtab || (touche->modifiers() & Qt::ShiftModifier))
        focusPreviousChild();
      else
        focusNextChild();
      return true;
    }
  }
  // A double click brings its second press as a press of its own, then the double click
  // itself, which is not one more press.
  if (e->type() == QEvent::MouseButtonPress) {
    auto* souris = static_cast<QMouseEvent*>(e);
    const QPoint ici = souris->position().toPoint();
    if (objet == Grille->horizontalHeader()->viewport()) {
      // Any button on a title sorts by its column.
      const int colonne = Grille->horizontalHeader()->logicalIndexAt(ici);
      if (colonne >= 0) Trie(colonne);
    } else if (objet == Grille->viewport() && souris->button() == Qt::LeftButton) {
      const QModelIndex i = Grille->indexAt(ici);
      if (i.isValid()) Bascule(i.row());
    }
  }
  return QDialog::eventFilter(objet, e);
}

void TFResidu::BBCompenseClick() {
  if (Modifie && plateforme::Question_Oui_Non(this, "Résidus de compensation", "Recalculer ?")) {
    done(Modal_Reessayer);
    return;
  }
  done(Modal_OK);
}

void TFResidu::BBQuitterClick() { done(Modal_Reessayer); }

// The natural order again (the sort directions stay), and the next review keeps it.
void TFResidu::CBInactifClick() {
  tri_.Colonne = -1;
  Remplit_Liste();
}

void TFResidu::reject() { done(Modal_OK); }

bool Affiche_Residus(QWidget* owner, Donnees& d, Etat_Tri& tri) {
  TFResidu FResidu(owner, d, tri);
  return Resultat_Positif(FResidu.exec());
}
