#include "Dessin_Svg.h"

#include <algorithm>
#include <cmath>

#include "Angles.h"
#include "Cp1252.h"
#include "Fichiers.h"
#include "Nombres.h"
#include "Pagination.h"
#include "Utilitaires.h"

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

bool Utf8_Valide(std::string_view t) {
  for (size_t i = 0; i < t.size();) {
    const auto c = static_cast<unsigned char>(t[i]);
    size_t n = 0;
    unsigned char bas = 0x80, haut = 0xBF;  // the range of the second byte
    if (c < 0x80) {
      ++i;
      continue;
    }
    if (c >= 0xC2 && c <= 0xDF) {
      n = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      n = 2;
      if (c == 0xE0) bas = 0xA0;  // no overlong form
      if (c == 0xED) haut = 0x9F;  // no surrogate
    } else if (c >= 0xF0 && c <= 0xF4) {
      n = 3;
      if (c == 0xF0) bas = 0x90;
      if (c == 0xF4) haut = 0x8F;
    } else {
      return false;
    }
    if (t.size() - i <= n) return false;
    for (size_t k = 1; k <= n; ++k) {
      const auto s = static_cast<unsigned char>(t[i + k]);
      if (s < (k == 1 ? bas : 0x80) || s > (k == 1 ? haut : 0xBF)) return false;
    }
    i += n + 1;
  }
  return true;
}

// A text of the tables in XML: UTF-8 (bytes that are not are taken as Windows-1252, as the
// input files are), the markup characters escaped, control characters as '?'.
std::string Xml(std::string_view brut) {
  const std::string t = Utf8_Valide(brut) ? std::string(brut) : plateforme::Cp1252_Vers_Utf8(brut);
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

class Svg {
 public:
  void Ligne(const std::string& t) {
    texte_ += t;
    texte_ += "\r\n";
  }
  std::string Texte() { return std::move(texte_); }

 private:
  std::string texte_;
};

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
  double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  bool premier = true;
  for (const Point_Plan& p : plan.Points) {
    if (!std::isfinite(p.X) || !std::isfinite(p.Y)) continue;
    if (premier) {
      xmin = xmax = p.X;
      ymin = ymax = p.Y;
      premier = false;
    }
    xmin = std::min(xmin, p.X);
    xmax = std::max(xmax, p.X);
    ymin = std::min(ymin, p.Y);
    ymax = std::max(ymax, p.Y);
  }
  // A single point, or points on one line, get a square of the other side's length (a
  // metre at least) around them.
  double dx = xmax - xmin, dy = ymax - ymin;
  const double cote = std::max({dx, dy, 1.0});
  if (dx < cote * 1e-3) {
    xmin -= cote / 2;
    dx = cote;
  }
  if (dy < cote * 1e-3) {
    ymax += cote / 2;
    dy = cote;
  }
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

std::string Texte_Svg(const Plan_Reseau& plan) {
  const Cadre_Dessin c = Cadre_Du_Plan(plan);
  Svg s;
  s.Ligne("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  s.Ligne("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + N(c.Largeur, 0) + "\" height=\"" +
          N(c.Hauteur, 0) + "\" viewBox=\"0 0 " + N(c.Largeur, 0) + " " + N(c.Hauteur, 0) +
          "\" font-family=\"sans-serif\" font-size=\"12\" data-x0=\"" + N(c.X0, 4) + "\" data-y0=\"" + N(c.Y0, 4) +
          "\" data-echelle=\"" + N_Precis(c.Echelle) + "\" data-ox=\"" + N(c.Ox) + "\" data-oy=\"" + N(c.Oy) + "\">");
  s.Ligne("<!-- Plan : x = " + N(c.Ox) + " + (X - " + N(c.X0, 4) + ") * " + N_Precis(c.Echelle) + ", y = " + N(c.Oy) +
          " - (Y - " + N(c.Y0, 4) + ") * " + N_Precis(c.Echelle) + " (X vers l'est, Y vers le nord, en mètres) -->");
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

  // The sights: the excluded first, then by class, so that the worst show on top.
  s.Ligne("<g id=\"visees\" fill=\"none\" stroke-linecap=\"round\">");
  auto visee = [&](const Visee_Plan& v) {
    const Point_Plan& a = plan.Points[static_cast<size_t>(v.Station)];
    const Point_Plan& b = plan.Points[static_cast<size_t>(v.Vise)];
    std::string t = "<line class=\"visee ";
    t += Nom_Classe(v.Classe);
    if (!v.Actif) t += " exclue";
    t += "\" data-mesure=\"" + std::to_string(v.Numero) + "\" data-type=\"" + Xml(Libelle_Type(v.Code)) + "\"";
    if (std::isfinite(v.Residu)) t += " data-residu=\"" + N(v.Residu) + "\"";
    t += " x1=\"" + N(c.x(a.X)) + "\" y1=\"" + N(c.y(a.Y)) + "\" x2=\"" + N(c.x(b.X)) + "\" y2=\"" + N(c.y(b.Y)) + "\"";
    t += " stroke=\"";
    t += Couleur_Classe(v.Classe);
    t += v.Classe == Classe_Residu::Normal ? "\" stroke-width=\"1\"" : "\" stroke-width=\"2\"";
    if (!v.Actif) {
      t += " stroke-dasharray=\"";
      t += Pointilles;
      t += "\"";
    }
    t += "/>";
    s.Ligne(t);
  };
  for (const Visee_Plan& v : plan.Visees)
    if (!v.Actif) visee(v);
  for (Classe_Residu k : {Classe_Residu::Normal, Classe_Residu::Signale, Classe_Residu::Fort})
    for (const Visee_Plan& v : plan.Visees)
      if (v.Actif && v.Classe == k) visee(v);
  s.Ligne("</g>");

  // The ellipses, magnified.
  const double facteur = Facteur_Ellipses(plan, c.Echelle);
  if (plan.Avec_Ellipses) {
    s.Ligne("<g id=\"ellipses\" data-facteur=\"" + Texte_Facteur(facteur) + "\" fill=\"none\" stroke=\"" +
            Couleur_Ellipse + "\" stroke-width=\"1.2\">");
    for (const Ellipse_Plan& e : plan.Ellipses) {
      const Point_Plan& p = plan.Points[static_cast<size_t>(e.Point)];
      const double cx = c.x(p.X), cy = c.y(p.Y);
      const double rx = e.A_mm / 1000 * facteur * c.Echelle, ry = e.B_mm / 1000 * facteur * c.Echelle;
      // SVG turns the x axis clockwise: the major axis, at bearing g from north, is the
      // x axis turned by g - 90 degrees.
      const double rotation = e.Gisement * 180 / Pi - 90;
      s.Ligne("<ellipse data-point=\"" + Xml(p.Nom) + "\" data-a-mm=\"" + N(e.A_mm, 3) + "\" data-b-mm=\"" +
              N(e.B_mm, 3) + "\" cx=\"" + N(cx) + "\" cy=\"" + N(cy) + "\" rx=\"" + N(rx, 3) + "\" ry=\"" + N(ry, 3) +
              "\" transform=\"rotate(" + N(rotation, 3) + " " + N(cx) + " " + N(cy) + ")\"/>");
    }
    s.Ligne("</g>");
  }

  // The points and their names.
  s.Ligne("<g id=\"points\">");
  for (const Point_Plan& p : plan.Points) {
    s.Ligne(std::string("<g class=\"point ") + (p.Connu ? "connu" : "libre") + "\" data-nom=\"" + Xml(p.Nom) +
            "\" transform=\"translate(" + N(c.x(p.X)) + " " + N(c.y(p.Y)) + ")\">");
    if (p.Connu)
      s.Ligne("<polygon points=\"0,-7 6.06,3.5 -6.06,3.5\" fill=\"black\"/>");
    else
      s.Ligne("<circle r=\"3.5\" fill=\"white\" stroke=\"black\" stroke-width=\"1.5\"/>");
    s.Ligne("<text x=\"7\" y=\"-6\">" + Xml(p.Nom) + "</text>");
    s.Ligne("</g>");
  }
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
    s.Ligne("<text id=\"facteur\" x=\"20\" y=\"" + N(haut + 50) + "\">Ellipses d'erreur à 1 sigma, agrandies " +
            Texte_Facteur(facteur) + " fois</text>");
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
  return s.Texte();
}

bool Ecrit_Dessin(Donnees& d, Interface_Quilom& ui, const Plan_Reseau& plan) {
  const std::filesystem::path chemin = plateforme::Resout_Nom(d.DossierCourant, Nom_Fichier_Svg(d.NomSortie));
  plateforme::Fichier_Sortie f;
  bool ecrit = f.Cree(chemin);
  if (ecrit) {
    f.Ecrit(Texte_Svg(plan));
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
