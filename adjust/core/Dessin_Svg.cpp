#include "Dessin_Svg.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <vector>

#include "Angles.h"
#include "Cp1252.h"
#include "Equipe.h"
#include "Fichiers.h"
#include "Nombres.h"
#include "Pagination.h"
#include "Utilitaires.h"
#include "Verdict.h"

namespace {

using plateforme::Format_Fixe;

// The drawing's measures, in pixels.
constexpr double Plan_Largeur_Max = 800, Plan_Hauteur_Max = 620;
constexpr double Marge_Gauche = 50, Marge_Droite = 80;  // the names stand right of the points
constexpr double Entete = 90, Marge_Haut = 20, Marge_Bas = 30, Legende = 110;
constexpr double Largeur_Min = 640;
// The largest ellipse is drawn with a semi-axis between these.
constexpr double Ellipse_Visible_Max = 30;

const char* const Couleur_Ellipse = "#1f4fbf";
const char* const Pointilles = "6 4";

std::string N(double v, int decimales = 2) {
  std::string t = Format_Fixe(v, 0, decimales);
  // No "-0.00": the same drawing whatever the sign of a rounding.
  bool nul = true;
  for (char c : t)
    if (c >= '1' && c <= '9') nul = false;
  if (nul && !t.empty() && t[0] == '-') t.erase(0, 1);
  return t;
}

// Enough decimals that the value keeps ten significant digits.
std::string N_Precis(double v) {
  const double a = std::fabs(v);
  const int chiffres = a > 0 && std::isfinite(a) ? static_cast<int>(std::floor(std::log10(a))) : 0;
  return N(v, std::clamp(9 - chiffres, 0, 15));
}

// A text of the tables in XML: UTF-8 (bytes that are not are taken as Windows-1252, as the
// input files are), the markup characters escaped, control characters as '?'.
std::string Xml(std::string_view brut) {
  const std::string t = plateforme::Est_Utf8(brut) ? std::string(brut) : plateforme::Cp1252_Vers_Utf8(brut);
  std::string r;
  r.reserve(t.size());
  for (char c : t) {
    switch (c) {
      case '&': r += "&amp;"; break;
      case '<': r += "&lt;"; break;
      case '>': r += "&gt;"; break;
      case '"': r += "&quot;"; break;
      case '\'': r += "&apos;"; break;
      default:
        r += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
    }
  }
  return r;
}

const char* Nom_Classe(Classe_Residu c) {
  switch (c) {
    case Classe_Residu::Signale: return "signalee";
    case Classe_Residu::Fort: return "forte";
    case Classe_Residu::Normal: break;
  }
  return "normale";
}

std::string Texte_Facteur(double f) {
  if (f >= 1) return N(f, 0);
  const int decimales = static_cast<int>(std::ceil(-std::log10(f) - 1e-9));
  return N(f, std::clamp(decimales, 0, 12));
}

// The document as it grows: whole lines, or pieces and numbers appended in place (a
// drawing of a hundred thousand sights formats half a million numbers). Handed to its
// output by pieces; without one, a piece of the document kept whole.
class Svg {
 public:
  void Ligne(std::string_view t) {
    texte_ += t;
    Fin_Ligne();
  }
  Svg& operator<<(std::string_view t) {
    texte_ += t;
    return *this;
  }
  // A number with `decimales` decimals, rounded half away from zero from its value scaled
  // by the power of ten (the same bytes on every machine), no "-0".
  Svg& Nombre(double v, int decimales = 2) {
    static constexpr double Puissances[] = {1, 10, 100, 1000, 10000};
    if (decimales >= 0 && decimales <= 4 && std::isfinite(v) && std::fabs(v) < 1e12) {
      const long long n = std::llround(v * Puissances[decimales]);
      char tampon[32];
      char* p = tampon + sizeof tampon;
      unsigned long long a = n < 0 ? static_cast<unsigned long long>(-n) : static_cast<unsigned long long>(n);
      for (int k = 0; k < decimales; ++k) {
        *--p = static_cast<char>('0' + a % 10);
        a /= 10;
      }
      if (decimales > 0) *--p = '.';
      do {
        *--p = static_cast<char>('0' + a % 10);
        a /= 10;
      } while (a > 0);
      if (n < 0) *--p = '-';
      texte_.append(p, static_cast<size_t>(tampon + sizeof tampon - p));
      return *this;
    }
    char tampon[64];
    const auto [fin, erreur] = std::to_chars(tampon, tampon + sizeof tampon, v, std::chars_format::fixed, decimales);
    if (erreur != std::errc() || !std::isfinite(v)) {
      texte_ += N(v, decimales);
      return *this;
    }
    const char* debut = tampon;
    const char* const bout = fin;
    if (*debut == '-' && std::none_of(debut, bout, [](char c) { return c >= '1' && c <= '9'; })) ++debut;
    texte_.append(debut, static_cast<size_t>(bout - debut));
    return *this;
  }
  // Each line ends here: the text goes on to the file by pieces.
  void Fin_Ligne() {
    texte_ += "\r\n";
    if (sortie_ && texte_.size() >= Morceau) Vide();
  }
  void Vide() {
    if (!texte_.empty()) (*sortie_)(texte_);
    texte_.clear();
  }
  // Whole lines formed elsewhere, handed on as they are.
  void Lignes(std::string_view t) {
    Vide();
    if (!t.empty()) (*sortie_)(t);
  }
  std::string_view Texte() const { return texte_; }
  void Efface() { texte_.clear(); }

  explicit Svg(const std::function<void(std::string_view)>& sortie) : sortie_(&sortie) { texte_.reserve(Morceau + 4096); }
  Svg() = default;

 private:
  static constexpr size_t Morceau = 1 << 16;
  const std::function<void(std::string_view)>* sortie_ = nullptr;
  std::string texte_;
};

// Items a piece, for the threads that form the lines of the sights, ellipses and points.
constexpr size_t Lignes_Morceau = 1024;

// The lines of the items [0, n), formed by pieces on `nb_fils` threads and handed to `s`
// in their order. The team works by rounds of a piece a thread, in buffers that serve
// again two rounds later (fresh memory costs more than the formatting: a drawing of
// fifteen megabytes is never held whole); while a round is formed, one of its threads
// hands on the pieces of the round before.
void Lignes_Par_Morceaux(Svg& s, int32_t nb_fils, size_t n, const std::function<void(Svg&, size_t)>& ligne) {
  const size_t morceaux = (n + Lignes_Morceau - 1) / Lignes_Morceau;
  const int32_t nf = equipe::Fils_Pour(nb_fils, static_cast<int32_t>(morceaux));
  if (nf <= 1) {
    for (size_t i = 0; i < n; ++i) ligne(s, i);
    return;
  }
  const size_t tour = static_cast<size_t>(nf);
  std::vector<Svg> tampons(2 * tour);
  size_t formes = 0;  // pieces of the round before, formed and not yet handed on
  for (size_t premier = 0, r = 0; premier < morceaux || formes > 0; premier += tour, ++r) {
    const size_t nb = premier < morceaux ? std::min(tour, morceaux - premier) : 0;
    Svg* const ce_tour = &tampons[(r % 2) * tour];
    const Svg* const avant = &tampons[((r + 1) % 2) * tour];
    equipe::Pour_Chaque(nf, static_cast<int32_t>(nb + 1), [&](int32_t k, int32_t) {
      if (k == 0) {
        for (size_t j = 0; j < formes; ++j) s.Lignes(avant[j].Texte());
        return;
      }
      Svg& t = ce_tour[static_cast<size_t>(k) - 1];
      t.Efface();
      const size_t debut = (premier + static_cast<size_t>(k) - 1) * Lignes_Morceau;
      for (size_t i = debut; i < std::min(n, debut + Lignes_Morceau); ++i) ligne(t, i);
    });
    formes = nb;
  }
}

// A scale bar from (x, y) of `longueur` pixels, its label under it.
void Barre(Svg& s, const std::string& id, double x, double y, double longueur, const std::string& texte,
           const char* couleur) {
  s.Ligne("<g id=\"" + id + "\" data-longueur=\"" + N(longueur) + "\">");
  s.Ligne("<path d=\"M " + N(x) + " " + N(y - 4) + " V " + N(y) + " H " + N(x + longueur) + " V " + N(y - 4) +
          "\" fill=\"none\" stroke=\"" + couleur + "\" stroke-width=\"1.5\"/>");
  s.Ligne("<text x=\"" + N(x + longueur / 2) + "\" y=\"" + N(y + 14) + "\" text-anchor=\"middle\">" + Xml(texte) +
          "</text>");
  s.Ligne("</g>");
}

}  // namespace

std::string Nom_Fichier_Svg(const std::string& nom_sortie) { return plateforme::Sans_Extension(nom_sortie) + ".svg"; }

std::string Texte_Longueur(double metres) {
  if (metres >= 1000) return N(metres / 1000, 0) + " km";
  if (metres >= 1) return N(metres, 0) + " m";
  const double mm = metres * 1000;
  return N(mm, mm >= 1 ? 0 : 3) + " mm";
}

double Valeur_Ronde(double x) {
  if (!(x > 0) || !std::isfinite(x)) return 1;
  double p = std::pow(10.0, std::floor(std::log10(x)));
  // log10 may round across a power of ten.
  while (p * 10 <= x) p *= 10;
  while (p > x) p /= 10;
  if (5 * p <= x) return 5 * p;
  if (2 * p <= x) return 2 * p;
  return p;
}

Cadre_Dessin Cadre_Du_Plan(const Plan_Reseau& plan) {
  Cadre_Dessin c;
  const Etendue_Plan e = Etendue(plan);
  const double xmin = e.Ouest, ymax = e.Nord, dx = e.Est - e.Ouest, dy = e.Nord - e.Sud;
  c.X0 = xmin;
  c.Y0 = ymax;
  c.Echelle = std::min(Plan_Largeur_Max / dx, Plan_Hauteur_Max / dy);
  const double largeur_plan = dx * c.Echelle, hauteur_plan = dy * c.Echelle;
  c.Largeur = std::ceil(std::max(Largeur_Min, Marge_Gauche + largeur_plan + Marge_Droite));
  c.Ox = Marge_Gauche + std::floor((c.Largeur - Marge_Gauche - Marge_Droite - largeur_plan) / 2);
  c.Oy = Entete + Marge_Haut;
  c.Hauteur = std::ceil(c.Oy + hauteur_plan + Marge_Bas + Legende);
  return c;
}

double Facteur_Ellipses(const Plan_Reseau& plan, double echelle) {
  double a = 0;
  for (const Ellipse_Plan& e : plan.Ellipses) a = std::max(a, e.A_mm / 1000);
  if (!(a > 0) || !(echelle > 0)) return 1;
  return Valeur_Ronde(Ellipse_Visible_Max / (a * echelle));
}

std::string Texte_Svg(const Plan_Reseau& plan, int32_t nb_fils) {
  std::string t;
  Ecrit_Svg(plan, [&t](std::string_view morceau) { t += morceau; }, nb_fils);
  return t;
}

void Ecrit_Svg(const Plan_Reseau& plan, const std::function<void(std::string_view)>& sortie, int32_t nb_fils) {
  const Cadre_Dessin c = Cadre_Du_Plan(plan);
  Svg s(sortie);
  s.Ligne("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  s.Ligne("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + N(c.Largeur, 0) + "\" height=\"" +
          N(c.Hauteur, 0) + "\" viewBox=\"0 0 " + N(c.Largeur, 0) + " " + N(c.Hauteur, 0) +
          "\" font-family=\"sans-serif\" font-size=\"12\" data-x0=\"" + N(c.X0, 4) + "\" data-y0=\"" + N(c.Y0, 4) +
          "\" data-echelle=\"" + N_Precis(c.Echelle) + "\" data-ox=\"" + N(c.Ox) + "\" data-oy=\"" + N(c.Oy) + "\">");
  s.Ligne("<!-- Plan : x = " + N(c.Ox) + " + (X - " + N(c.X0, 4) + ") * " + N_Precis(c.Echelle) + ", y = " + N(c.Oy) +
          " - (Y - " + N(c.Y0, 4) + ") * " + N_Precis(c.Echelle) + " (X vers l'est, Y vers le nord, en mètres) -->");
  // The look of the classes, once; the symbols of the points, once.
  s.Ligne("<style>");
  s.Ligne(".visee{fill:none;stroke-linecap:round}");
  s.Ligne(std::string(".normale{stroke:") + Couleur_Classe(Classe_Residu::Normal) + ";stroke-width:1}");
  s.Ligne(std::string(".signalee{stroke:") + Couleur_Classe(Classe_Residu::Signale) + ";stroke-width:2}");
  s.Ligne(std::string(".forte{stroke:") + Couleur_Classe(Classe_Residu::Fort) + ";stroke-width:2}");
  s.Ligne(std::string(".exclue{stroke-dasharray:") + Pointilles + "}");
  s.Ligne(std::string("ellipse{fill:none;stroke:") + Couleur_Ellipse + ";stroke-width:1.2}");
  s.Ligne("</style>");
  s.Ligne("<defs>");
  s.Ligne("<polygon id=\"connu\" points=\"0,-7 6.06,3.5 -6.06,3.5\" fill=\"black\"/>");
  s.Ligne("<circle id=\"libre\" r=\"3.5\" fill=\"white\" stroke=\"black\" stroke-width=\"1.5\"/>");
  s.Ligne("</defs>");
  s.Ligne("<rect width=\"100%\" height=\"100%\" fill=\"white\"/>");

  // The project and what the run says.
  const double milieu = c.Largeur / 2;
  s.Ligne("<text class=\"titre\" x=\"" + N(milieu) + "\" y=\"28\" text-anchor=\"middle\" font-size=\"18\" "
          "font-weight=\"bold\">" + Xml(plan.Titre) + "</text>");
  {
    double y = 50;
    size_t debut = 0;
    while (debut <= plan.Verdict.size() && !plan.Verdict.empty()) {
      const size_t fin = std::min(plan.Verdict.find('\n', debut), plan.Verdict.size());
      s.Ligne("<text class=\"verdict\" x=\"" + N(milieu) + "\" y=\"" + N(y) + "\" text-anchor=\"middle\" "
              "font-size=\"13\">" + Xml(std::string_view(plan.Verdict).substr(debut, fin - debut)) + "</text>");
      y += 17;
      debut = fin + 1;
    }
  }

  s.Ligne("<g id=\"visees\">");
  const std::vector<int32_t> ordre = plan.Ordre_Des_Visees();
  Lignes_Par_Morceaux(s, nb_fils, ordre.size(), [&](Svg& s, size_t i) {
    const Visee_Plan& v = plan.Visees[static_cast<size_t>(ordre[i])];
    const Point_Plan& a = plan.Points[static_cast<size_t>(v.Station)];
    const Point_Plan& b = plan.Points[static_cast<size_t>(v.Vise)];
    s << "<line class=\"visee " << Nom_Classe(v.Classe) << (v.Actif ? "" : " exclue") << "\" data-mesure=\"";
    s.Nombre(v.Numero, 0) << "\"";
    if (std::isfinite(v.Residu)) {
      s << " data-residu=\"";
      s.Nombre(v.Residu) << "\"";
    }
    s << " x1=\"";
    s.Nombre(c.x(a.X)) << "\" y1=\"";
    s.Nombre(c.y(a.Y)) << "\" x2=\"";
    s.Nombre(c.x(b.X)) << "\" y2=\"";
    s.Nombre(c.y(b.Y)) << "\"/>";
    s.Fin_Ligne();
  });
  s.Ligne("</g>");

  // The ellipses, magnified.
  const double facteur = Facteur_Ellipses(plan, c.Echelle);
  if (plan.Avec_Ellipses) {
    s.Ligne("<g id=\"ellipses\" data-facteur=\"" + Texte_Facteur(facteur) + "\">");
    Lignes_Par_Morceaux(s, nb_fils, plan.Ellipses.size(), [&](Svg& s, size_t i) {
      const Ellipse_Plan& e = plan.Ellipses[i];
      const Point_Plan& p = plan.Points[static_cast<size_t>(e.Point)];
      const double cx = c.x(p.X), cy = c.y(p.Y);
      const double rx = e.A_mm / 1000 * facteur * c.Echelle, ry = e.B_mm / 1000 * facteur * c.Echelle;
      // SVG turns the x axis clockwise: the major axis, at bearing g from north, is the
      // x axis turned by g - 90 degrees.
      const double rotation = e.Gisement * 180 / Pi - 90;
      s << "<ellipse data-point=\"" << Xml(p.Nom) << "\" data-a-mm=\"";
      s.Nombre(e.A_mm, 3) << "\" data-b-mm=\"";
      s.Nombre(e.B_mm, 3) << "\" cx=\"";
      s.Nombre(cx) << "\" cy=\"";
      s.Nombre(cy) << "\" rx=\"";
      s.Nombre(rx, 3) << "\" ry=\"";
      s.Nombre(ry, 3) << "\" transform=\"rotate(";
      s.Nombre(rotation, 3) << " ";
      s.Nombre(cx) << " ";
      s.Nombre(cy) << ")\"/>";
      s.Fin_Ligne();
    });
    s.Ligne("</g>");
  }

  // The points and their names.
  s.Ligne("<g id=\"points\">");
  Lignes_Par_Morceaux(s, nb_fils, plan.Points.size(), [&](Svg& s, size_t i) {
    const Point_Plan& p = plan.Points[i];
    const std::string nom = Xml(p.Nom);
    s << "<g class=\"point " << (p.Connu ? "connu" : "libre") << "\" data-nom=\"" << nom << "\" transform=\"translate(";
    s.Nombre(c.x(p.X)) << " ";
    s.Nombre(c.y(p.Y)) << ")\">" << (p.Connu ? "<use href=\"#connu\"/>" : "<use href=\"#libre\"/>")
                       << "<text x=\"7\" y=\"-6\">" << nom << "</text></g>";
    s.Fin_Ligne();
  });
  s.Ligne("</g>");

  // The north arrow, at the top right of the plan.
  {
    const double x = c.Largeur - 30, y = Entete + 10;
    s.Ligne("<g id=\"nord\" transform=\"translate(" + N(x) + " " + N(y) + ")\">");
    s.Ligne("<polygon points=\"0,0 7,26 0,20 -7,26\" fill=\"black\"/>");
    s.Ligne("<text x=\"0\" y=\"40\" text-anchor=\"middle\" font-weight=\"bold\">N</text>");
    s.Ligne("</g>");
  }

  // The legend.
  const double haut = c.Hauteur - Legende + 10;
  {
    const double longueur = Valeur_Ronde(150 / c.Echelle);
    Barre(s, "echelle", 20, haut + 14, longueur * c.Echelle, Texte_Longueur(longueur), "black");
  }
  if (plan.Avec_Ellipses && !plan.Ellipses.empty()) {
    // A bar of a round length in millimetres at the ellipses' magnification.
    const double pixels_mm = facteur * c.Echelle / 1000;
    const double mm = Valeur_Ronde(100 / pixels_mm);
    // Ellipses larger than the network (a weak one) are drawn smaller, and said so.
    const std::string echelle = facteur >= 1 ? "agrandies " + Texte_Facteur(facteur) : "réduites " + N(1 / facteur, 0);
    s.Ligne("<text id=\"facteur\" x=\"20\" y=\"" + N(haut + 50) + "\">Ellipses d'erreur à 1 sigma, " + echelle +
            " fois</text>");
    Barre(s, "echelle-ellipses", 20, haut + 70, mm * pixels_mm, Texte_Longueur(mm / 1000), Couleur_Ellipse);
  }
  {
    // The classes of the sights and the kinds of points.
    const double x = std::max(300.0, c.Largeur - 300);
    struct Cle {
      const char* couleur;
      bool pointilles;
      std::string texte;
    };
    const std::string s3 = N(Seuil_Residu_Signale, 0), s6 = N(Seuil_Residu_Fort, 0);
    const char* normale = Couleur_Classe(Classe_Residu::Normal);
    const Cle cles[] = {{normale, false, "résidu normalisé jusqu'à " + s3},
                        {Couleur_Classe(Classe_Residu::Signale), false, "résidu normalisé de " + s3 + " à " + s6},
                        {Couleur_Classe(Classe_Residu::Fort), false, "résidu normalisé au-delà de " + s6},
                        {normale, true, "mesure exclue"}};
    s.Ligne("<g id=\"legende\">");
    double y = haut;
    for (const Cle& k : cles) {
      s.Ligne("<line x1=\"" + N(x) + "\" y1=\"" + N(y) + "\" x2=\"" + N(x + 30) + "\" y2=\"" + N(y) + "\" stroke=\"" +
              k.couleur + "\" stroke-width=\"2\"" + (k.pointilles ? std::string(" stroke-dasharray=\"") + Pointilles + "\"" : "") +
              "/>");
      s.Ligne("<text x=\"" + N(x + 38) + "\" y=\"" + N(y + 4) + "\">" + Xml(k.texte) + "</text>");
      y += 18;
    }
    s.Ligne("<polygon points=\"" + N(x + 15) + "," + N(y - 7) + " " + N(x + 21.06) + "," + N(y + 3.5) + " " +
            N(x + 8.94) + "," + N(y + 3.5) + "\" fill=\"black\"/>");
    s.Ligne("<text x=\"" + N(x + 38) + "\" y=\"" + N(y + 4) + "\">point connu en plan</text>");
    y += 18;
    s.Ligne("<circle cx=\"" + N(x + 15) + "\" cy=\"" + N(y) + "\" r=\"3.5\" fill=\"white\" stroke=\"black\" "
            "stroke-width=\"1.5\"/>");
    s.Ligne("<text x=\"" + N(x + 38) + "\" y=\"" + N(y + 4) + "\">point libre</text>");
    s.Ligne("</g>");
  }
  s.Ligne("</svg>");
  s.Vide();
}

bool Ecrit_Dessin(Donnees& d, Interface_Quilom& ui, const Plan_Reseau& plan) {
  const std::filesystem::path chemin = plateforme::Resout_Nom(d.DossierCourant, Nom_Fichier_Svg(d.NomSortie));
  plateforme::Fichier_Sortie f;
  bool ecrit = f.Cree(chemin);
  if (ecrit) {
    Ecrit_Svg(plan, [&f](std::string_view morceau) { f.Ecrit(morceau); }, d.NbFils);
    ecrit = f.Ferme();
  }
  if (ecrit) return true;
  f.Abandonne();
  d.EchecEcriture = true;
  const std::string texte = Texte_Echec_Ecriture(rsecrituredessin, chemin);
  Saut_Page(d, 1);
  d.FichierListing.Ecrit_Ligne(texte);
  ui.Boite_Message(texte);
  return false;
}

bool Dessine_Reseau(Donnees& d, Interface_Quilom& ui, const Terme_Covariance* terme_inverse) {
  Plan_Reseau plan = Forme_Plan(d, Source_Residus::Listing);
  plan.Titre =
      plateforme::Sans_Extension(plateforme::Partie_Fichier(d.NomChantier.empty() ? d.NomSortie : d.NomChantier));
  // What the run concludes, above the plan: its sigma nought, then the redundancy and the
  // global test of the last series. Without a test (no redundancy, a simulated run) the
  // sigma nought is only the 1 that scales the precisions, not an estimate: it is not shown.
  const std::string verdict = Resume_Verdict(d.Verdict);
  if (verdict.empty())
    plan.Verdict = Ligne_Sigma0_Plan(d.Sigma0);
  else if (Avec_Test(d.Verdict))
    plan.Verdict = Ligne_Sigma0_Plan(d.Sigma0) + "\n" + verdict;
  else
    plan.Verdict = verdict;
  if (terme_inverse) Ajoute_Ellipses(plan, d, *terme_inverse);
  return Ecrit_Dessin(d, ui, plan);
}
