#include "Exemple.h"

#include <stdexcept>

#include "Chaine.h"
#include "Modele_Photo.h"

namespace exemple {

namespace {

using terrain::Format;
using terrain::Station;
using terrain::V3;
using terrain::Visee;

// A target on a tripod over a station, a target on a pole, a point measured without prism.
Visee Trepied(const std::string& nom, double h, double prisme = 0) { return {nom, h, true, prisme}; }
Visee Sans_Distance(const std::string& nom) { return {nom, 0, false, 0}; }
Visee Sans_Prisme(const std::string& nom) { return {nom, 0, true, 0}; }

// The tripod heights of the targets over the stations, the same whichever station looks
// at them (forced centring), and the instrument heights.
double Hauteur(const std::string& station) {
  static const std::map<std::string, double> h = {
      {"S1", 1.562}, {"S2", 1.548}, {"S3", 1.605}, {"S4", 1.571}, {"S5", 1.590},  {"S6", 1.537},
      {"S7", 1.612}, {"S8", 1.555}, {"S9", 1.580}, {"S10", 1.601}, {"S11", 1.566}, {"S12", 1.593}};
  return h.at(station);
}

Station Poste(const std::string& nom, double zero, const std::vector<std::string>& stations, double prisme = 0) {
  Station s{nom, Hauteur(nom), zero, {}};
  for (const std::string& v : stations) s.Visees.push_back(Trepied(v, Hauteur(v), prisme));
  return s;
}

const char* const Facade[] = {"F1", "F2", "F3", "F4", "F5", "F6"};
const char* const Fenetres[] = {"W1", "W2", "W3", "W4", "W5", "W6"};
const char* const Sol[] = {"G1", "G2"};

terrain::Reseau Construit() {
  terrain::Reseau r;
  r.Sys.Origine = {652000, 6862000, 0};
  r.Sys.Latitude = 48.5;  // 48 degrees 50 minutes
  r.Sys.Refraction = 0.125;

  // Stations: the four GNSS points S1, S3, S5, S8 and the traverse between them.
  r.Ajoute("S1", 652120.000, 6862085.000, 112.350);
  r.Ajoute("S2", 652380.512, 6862040.127, 108.904);
  r.Ajoute("S3", 652640.233, 6862110.545, 104.117);
  r.Ajoute("S4", 652820.381, 6862260.902, 101.560);
  r.Ajoute("S5", 652760.044, 6862480.318, 103.882);
  r.Ajoute("S6", 652540.775, 6862600.461, 109.215);
  r.Ajoute("S7", 652398.420, 6862421.735, 110.214);
  r.Ajoute("S8", 652240.611, 6862610.257, 116.433);
  r.Ajoute("S9", 651980.295, 6862340.810, 114.025);
  r.Ajoute("S10", 652250.560, 6862300.141, 111.780);
  r.Ajoute("S11", 652480.907, 6862330.684, 107.342);
  r.Ajoute("S12", 652620.318, 6862300.225, 105.901);
  // Boundary marks, each taken once from one station.
  r.Ajoute("B1", 652352.318, 6862018.760, 109.053);
  r.Ajoute("B2", 652845.120, 6862198.455, 100.981);
  r.Ajoute("B3", 651939.160, 6862395.120, 115.402);
  // Targets stuck on the south facade of a building, seen from three stations, by the
  // images and by the scanner; corners of its windows, 15 cm behind, seen by the images
  // (and three of them by the scanner).
  r.Ajoute("F1", 652382.150, 6862470.020, 111.420);
  r.Ajoute("F2", 652418.330, 6862470.005, 111.380);
  r.Ajoute("F3", 652381.905, 6862469.990, 122.760);
  r.Ajoute("F4", 652418.470, 6862470.012, 122.815);
  r.Ajoute("F5", 652400.210, 6862470.030, 116.930);
  r.Ajoute("F6", 652399.880, 6862469.995, 125.640);
  r.Ajoute("W1", 652386.400, 6862470.150, 113.900);
  r.Ajoute("W2", 652392.600, 6862470.150, 113.900);
  r.Ajoute("W3", 652386.400, 6862470.150, 117.200);
  r.Ajoute("W4", 652407.400, 6862470.150, 113.900);
  r.Ajoute("W5", 652413.600, 6862470.150, 117.200);
  r.Ajoute("W6", 652407.400, 6862470.150, 117.200);
  // Two targets on the ground in front of the facade, which give the images depth.
  r.Ajoute("G1", 652388.000, 6862455.000, 110.120);
  r.Ajoute("G2", 652412.000, 6862455.500, 110.080);
  // Where the camera stood for each image, 45 m in front of the facade.
  r.Ajoute("C1", 652382.000, 6862425.000, 111.650);
  r.Ajoute("C2", 652394.000, 6862423.500, 111.700);
  r.Ajoute("C3", 652406.000, 6862424.000, 111.620);
  r.Ajoute("C4", 652418.000, 6862425.500, 111.680);

  // Leica: S1 to S3 in one GSI-16 file, S4 in a GSI-8 file named after its station.
  terrain::Instrument leica{"leica.gsi", Format::GSI16, "", "", true, {}, {}};
  leica.Stations.push_back(Poste("S1", 37.4521, {"S8", "S2", "S10", "S9"}));
  leica.Stations.push_back(Poste("S2", 312.0874, {"S1", "S3", "S11", "S10"}));
  leica.Stations.back().Visees.push_back(Trepied("B1", 1.800));
  leica.Stations.push_back(Poste("S3", 158.6610, {"S2", "S4", "S12", "S11"}));
  terrain::Instrument leica8{"S4.gsi", Format::GSI8, "", "", false, {}, {}};
  leica8.Stations.push_back(Poste("S4", 245.3902, {"S3", "S5", "S12"}));
  leica8.Stations.back().Visees.push_back(Trepied("B2", 1.800));
  const terrain::Dialogue_Import tapees{false, false, "0.5", "1", "1", "1", "2", "2"};
  leica.Dialogue = leica8.Dialogue = tapees;

  // Trimble: S5 to S8; at S7, the facade targets without prism.
  terrain::Instrument trimble{"trimble.dc", Format::DC, "ZA NORD", "05-21-2024 08:10:00", true, {}, {}};
  trimble.Stations.push_back(Poste("S5", 91.2207, {"S4", "S12", "S11", "S6"}));
  trimble.Stations.push_back(Poste("S6", 8.7713, {"S5", "S11", "S7", "S8"}));
  trimble.Stations.push_back(Poste("S7", 377.0045, {"S10", "S11", "S6", "S8"}));
  for (const char* f : Facade) trimble.Stations.back().Visees.push_back(Sans_Prisme(f));
  for (const char* g : Sol) trimble.Stations.back().Visees.push_back(Sans_Prisme(g));
  trimble.Stations.push_back(Poste("S8", 201.4480, {"S6", "S7", "S10", "S9", "S1"}));
  trimble.Dialogue = {true, true, "", "1", "", "1", "2", "2"};

  // Sokkia: S9 to S12, prisms of constant -30 mm; the facade from S10 and S11 by
  // directions and zenith angles only.
  terrain::Instrument sokkia{"sokkia.crd", Format::SDR, "ZA NORD", "", true, {}, {}};
  sokkia.Stations.push_back(Poste("S9", 66.0930, {"S8", "S10", "S1"}, -30));
  sokkia.Stations.back().Visees.push_back(Trepied("B3", 1.800, -30));
  sokkia.Stations.push_back(Poste("S10", 129.5518, {"S1", "S2", "S11", "S7", "S8", "S9"}, -30));
  for (const char* f : Facade) sokkia.Stations.back().Visees.push_back(Sans_Distance(f));
  sokkia.Stations.push_back(Poste("S11", 283.9104, {"S2", "S3", "S12", "S5", "S6", "S7", "S10"}, -30));
  for (const char* f : Facade) sokkia.Stations.back().Visees.push_back(Sans_Distance(f));
  for (const char* g : Sol) sokkia.Stations.back().Visees.push_back(Sans_Distance(g));
  sokkia.Stations.push_back(Poste("S12", 350.2766, {"S3", "S4", "S5", "S11"}, -30));
  sokkia.Dialogue = tapees;
  r.Instruments = {leica, leica8, trimble, sokkia};

  // Levelling loop S1 S2 S3 S12 S11 S10 S1, and two spurs.
  const char* const boucle[] = {"S1", "S2", "S3", "S12", "S11", "S10", "S1"};
  for (size_t k = 0; k + 1 < std::size(boucle); ++k) r.Niveau.push_back({boucle[k], boucle[k + 1]});
  r.Niveau.push_back({"S10", "S9"});
  r.Niveau.push_back({"S11", "S7"});

  // The block: four images of the facade with one camera, looking at its middle.
  terrain::Bloc& b = r.Photo;
  b.Apx = "facade.apx";
  b.Mesures = "cliches.apx";
  b.Capteur = "camera.cam";
  b.Focale = 5866.5;  // the calibrated 35.2 mm in pixels of 6 microns (a float holds it exactly)
  b.SigmaImage = 0.5;
  b.Decalage = {0.4, -0.3, 0.5};
  b.Erreur_Rotation = modele_photo::Produit(modele_photo::Rx(0.02), modele_photo::Rz(-0.015));
  const V3 milieu = r.Sys.Local({652400.0, 6862470.0, 118.3});
  const double roulis[] = {0.012, -0.004, 0.007, -0.010};
  for (int k = 0; k < 4; ++k) {
    terrain::Camera c;
    c.Station = "C" + std::to_string(k + 1);
    c.Image = "IMG0" + std::to_string(412 + k);
    c.Libelle = "facade-sud-" + std::to_string(k + 1);
    c.Rotation = terrain::Visant(r.Local(c.Station), milieu, roulis[k]);
    for (const char* p : Facade) c.Points.push_back(p);
    for (const char* p : Fenetres) c.Points.push_back(p);
    for (const char* p : Sol) c.Points.push_back(p);
    b.Cameras.push_back(c);
  }
  // The photogrammetric software's rough coordinates of the block's points (those of the
  // facade targets are known from the total stations and not taken from the block).
  const double ecart[][3] = {{0.25, -0.35, 0.2}, {-0.3, 0.2, -0.25}};
  int k = 0;
  for (const char* p : Facade) {
    V3 v = r.Local(p);
    for (int i = 0; i < 3; ++i) v[i] += ecart[k % 2][i];
    b.Approches[p] = v;
    ++k;
  }
  for (const char* p : Fenetres) {
    V3 v = r.Local(p);
    for (int i = 0; i < 3; ++i) v[i] += ecart[k % 2][i];
    b.Approches[p] = v;
    ++k;
  }
  for (const char* p : Sol) {
    V3 v = r.Local(p);
    for (int i = 0; i < 3; ++i) v[i] += ecart[k % 2][i];
    b.Approches[p] = v;
    ++k;
  }

  // The scanner on S7, levelled, its axes turned by 0.7321 rad about the vertical.
  terrain::Repere s;
  s.Station = "S7";
  s.Fichier = "scan.xyz";
  s.Cap = 0.7321;
  for (const char* p : Facade) s.Mesures.push_back({p, 0, 0.003});
  for (const char* p : {"W1", "W2", "W5"}) s.Mesures.push_back({p, 0, 0.003});
  for (const char* p : Sol) s.Mesures.push_back({p, 0, 0.003});
  s.Mesures.push_back({"S10", 1.5, 0.005});
  s.Mesures.push_back({"S11", 1.5, 0.005});
  r.Reperes.push_back(s);
  return r;
}

}  // namespace

const terrain::Reseau& Reseau() {
  static const terrain::Reseau r = Construit();
  return r;
}

const std::vector<Connu>& Points_Connus() {
  static const std::vector<Connu> c = {
      {"S1", 0.010, 0.020}, {"S3", 0.010, 0.020}, {"S5", 0.010, 0.020}, {"S8", 0.010, 0.020}};
  return c;
}

terrain::Bruits Bruits(Variante v) {
  terrain::Bruits b;
  b.Graine = 20240521;
  if (v == Variante::Exacte) return b;
  b.Direction = 0.0005;
  b.Zenith = 0.0009;
  b.Distance = 0.0017;
  b.Ppm = 2e-6;
  b.Face = 0.0003;
  b.Nivellement = 0.0006;
  b.Image = 0.4;
  b.Repere = 0.0025;
  return b;
}

const std::vector<std::string>& Fichiers_Entrees() {
  static const std::vector<std::string> f = {"leica.gsi",   "S4.gsi",      "trimble.dc", "sokkia.crd", "nivellement.obs",
                                             "scan.xyz",    "facade.apx",  "cliches.apx", "camera.cam", "connus.cor",
                                             "mesures.obs", "reseau.obs",  "reseau.cor", "approche.qlx", "reseau.qlx"};
  return f;
}

void Ecrit_Entrees(const fs::path& dossier, Variante v) {
  const terrain::Reseau& r = Reseau();
  const terrain::Bruits b = Bruits(v);
  terrain::Tirage t(b.Graine);
  for (const terrain::Instrument& i : r.Instruments)
    terrain::Ecrit(dossier / i.Fichier, terrain::Fichier_Instrument(r, i, b, t));
  terrain::Ecrit(dossier / "nivellement.obs", terrain::Fichier_Nivellement(r, b, t));
  for (const terrain::Repere& f : r.Reperes) terrain::Ecrit(dossier / f.Fichier, terrain::Fichier_Repere(r, f, b, t));
  terrain::Ecrit(dossier / r.Photo.Apx, terrain::Fichier_Apx(r));
  terrain::Ecrit(dossier / r.Photo.Mesures, terrain::Fichier_Mesures_Bloc(r, b, t));
  terrain::Ecrit(dossier / r.Photo.Capteur, terrain::Fichier_Capteur(r));

  std::string connus = "* Points connus par GNSS : contrainte nom X Y Z sigma-plani sigma-alti (m)\r\n";
  for (const Connu& c : Points_Connus()) connus += terrain::Ligne_Connue(r.Vrai(c.Nom), c.Nom, c.SigmaPlani, c.SigmaAlti);
  terrain::Ecrit(dossier / "connus.cor", connus);
  terrain::Ecrit(dossier / "mesures.obs",
                 "* Observations du chantier : le carnet de terrain exporte par Carnex et le nivellement\r\n"
                 "@terrain\r\n@nivellement\r\n");
  terrain::Ecrit(dossier / "reseau.obs",
                 "* Observations de la compensation : celles du calcul approche et le scanner en S7\r\n"
                 "@mesures\r\n"
                 "* repere 3D du scanner nivele (troisieme axe vertical)\r\n"
                 "11 S7 scan.xyz 1\r\n");
  terrain::Ecrit(dossier / "reseau.cor",
                 "* Coordonnees de la compensation : les coordonnees approchees calculees par Zav\r\n"
                 "* (les points connus y gardent leurs ecarts types) et le bloc photogrammetrique\r\n"
                 "@approche.new\r\n"
                 "10 facade cliches " +
                     terrain::Fixe(r.Photo.SigmaImage, 3) + "\r\n");
  terrain::Ecrit(dossier / Projet_Zav, terrain::Projet_Zav(r.Sys, "connus.cor", "mesures.obs", Sortie_Zav));
  terrain::Ecrit(dossier / Projet_Quilom, terrain::Projet_Quilom(r.Sys, "reseau.cor", "reseau.obs", Sortie_Quilom));
}

std::vector<std::string> Fichiers_Exemple() {
  std::vector<std::string> f = Fichiers_Entrees();
  f.insert(f.end(), {Imprime, Export, std::string(Sortie_Zav) + ".new"});
  return f;
}

namespace {

std::string Lignes(const std::vector<std::string>& l) {
  std::string t;
  for (const std::string& x : l) t += "\n  " + x;
  return t;
}

}  // namespace

std::string Prepare_Exemple(const fs::path& dossier, Variante v) {
  Ecrit_Entrees(dossier, v);
  const chaine::Resultat_Carnex i = chaine::Importe_Et_Enregistre(dossier, Reseau().Instruments, Imprime);
  if (!i.Termine || !i.Boites.empty() || !i.Comptes.empty())
    return "Carnex, import et enregistrement :" + Lignes(i.Boites) + Lignes(i.Comptes);
  const chaine::Resultat_Carnex e = chaine::Charge_Et_Exporte(dossier, Imprime, Export);
  if (!e.Termine || !e.Boites.empty() || !e.Comptes.empty())
    return "Carnex, chargement et export :" + Lignes(e.Boites) + Lignes(e.Comptes);
  const chaine::Resultat_Zav z = chaine::Calcule_Zav(dossier, Projet_Zav, Depart_Zav);
  if (!z.Termine() || !z.Rouges.empty()) return "Zav (" + z.Statut + ") :" + Lignes(z.Boites) + Lignes(z.Rouges);
  return {};
}

}  // namespace exemple
