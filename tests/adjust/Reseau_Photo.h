// A network of images and frames built from known geometry, written as the files a
// surveyor would give: a coordinate file with a block line, the .apx file, sensor files,
// block and image measure files, frame point files and an observation file declaring the
// images and frames that are not in the block.
#pragma once

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Modele_Photo.h"
#include "Modele_Reseau.h"
#include "Nombres.h"
#include "Outils_Test.h"

namespace reseau_photo {

using namespace modele_photo;

inline std::string F(double v, int d = 10) { return plateforme::Format_Fixe(v, 0, d); }
inline std::string F3(const V3& v, int d = 10) { return F(v[0], d) + " " + F(v[1], d) + " " + F(v[2], d); }

struct Point_V {
  std::string Nom;
  V3 Vrai;      // local
  V3 Approche;  // local, as the coordinate file gives it
  int Contrainte = 0;
};

struct Camera_V {
  std::string Station;
  V3 C;
  M3 M;
  Capteur K;
  std::vector<std::string> Vus;
  bool Bloc = true;
};

struct Repere_V {
  std::string Station;
  V3 S;
  M3 M;
  std::vector<std::pair<std::string, float>> Vus;  // point, height
  bool Vertical = false;
  bool Inclinaisons = false;
};

// The whole network: ground points, cameras, frames; files written into a folder.
struct Reseau_Photo {
  std::vector<Point_V> Points;
  std::vector<Camera_V> Cameras;
  std::vector<Repere_V> Reperes;
  double Sigma_Image = 0.005;

  const Point_V& P(const std::string& n) const {
    for (const Point_V& p : Points)
      if (p.Nom == n) return p;
    throw std::runtime_error(n);
  }
  // Local plan coordinates to projection (origin 0, scale 1) on the sphere of the run.
  static std::string Projection(const V3& v) {
    double X, Y;
    modele::Vers_Projection(v[0], v[1], X, Y);
    return F(X) + " " + F(Y) + " " + F(v[2]);
  }

  void Ecrit(const Dossier_Test& dossier) const {
    std::string cor;
    for (const Point_V& p : Points)
      cor += std::to_string(p.Contrainte) + " " + p.Nom + " " + Projection(p.Approche) +
             (p.Contrainte ? " 0.001 0.001\r\n" : " 0 0\r\n");
    cor += "10 bloc mesures " + F(Sigma_Image) + "\r\n";
    dossier.Ecrit("points.cor", cor);

    // The block: its points are already known, its stations are new; images with their
    // sensor on the image line or on a sensor line; approximate rotations turned by about
    // 0.02 rad, stations 0.4 m off.
    std::string apx = "1\r\nG1 0 0 0\r\n";
    std::string mesures, obs, capteurs;
    int n_bloc = 0;
    for (const Camera_V& c : Cameras) n_bloc += c.Bloc;
    apx += std::to_string(n_bloc) + "\r\n";
    int k = 0;
    for (const Camera_V& c : Cameras) {
      ++k;
      const std::string cam = "cam" + std::to_string(k) + ".cam";
      dossier.Ecrit(cam, c.K.Fichier());
      if (!c.Bloc) {
        // Declared in the observation file: its own measure file names its sensor.
        const std::string fichier = "img" + std::to_string(k) + ".txt";
        std::string t = "  " + cam + "\r\n" + F(Sigma_Image) + "\r\n";
        for (const std::string& v : c.Vus) {
          const auto xy = Image(c.K, c.C, c.M, P(v).Vrai, true);
          t += v + " " + F(xy[0]) + " " + F(xy[1]) + "\r\n";
        }
        dossier.Ecrit(fichier, t);
        obs += "10 " + c.Station + " " + fichier + "\r\n";
        continue;
      }
      const V3 approche = {c.C[0] + 0.4, c.C[1] - 0.3, c.C[2] + 0.5};
      const std::string nom = "I" + std::to_string(k);
      apx += c.Station + " " + Projection(approche) + " " + nom;
      if (k % 2)
        apx += " \"image " + nom + "\" " + cam + " " + std::to_string(10 + k) + "\r\n";
      else
        capteurs += nom + " x " + cam + "\r\n";
      if (!(k % 2)) apx += "\r\n";
      const M3 R = Produit(c.M, Produit(Rx(0.02), Rz(-0.015)));
      for (int i = 0; i < 3; ++i) apx += F(R[i * 3]) + " " + F(R[i * 3 + 1]) + " " + F(R[i * 3 + 2]) + "\r\n";
      mesures += c.Station + "\r\n";
      for (const std::string& v : c.Vus) {
        const auto xy = Image(c.K, c.C, c.M, P(v).Vrai, false);
        mesures += v + " " + F(xy[0]) + " " + F(xy[1]) + "\r\n";
      }
      mesures += "-1\r\n";
    }
    if (!capteurs.empty()) apx += std::to_string(std::count(capteurs.begin(), capteurs.end(), '\n')) + "\r\n" + capteurs;
    dossier.Ecrit("bloc.apx", apx);
    dossier.Ecrit("mesures.apx", mesures);

    k = 0;
    for (const Repere_V& r : Reperes) {
      ++k;
      const std::string fichier = "r" + std::to_string(k) + ".xyz";
      std::string t = "* points du repère " + std::to_string(k) + "\r\nPoint X Y Z sigma\r\n";
      for (const auto& [v, h] : r.Vus) {
        const V3 x = Dans_Repere(r.M, r.S, P(v).Vrai, h);
        t += v + " " + F3(x) + (h != 0 ? " " + F(h, 3) : "") + " 0.002\r\n";
      }
      dossier.Ecrit(fichier, t);
      obs += "11 " + r.Station + " " + fichier;
      if (r.Vertical) obs += " 1";
      if (r.Inclinaisons) obs += " " + F(r.M[2], 12) + " " + F(r.M[5], 12) + " 0.00001";
      obs += "\r\n";
    }
    dossier.Ecrit("obs.obs", obs);
  }
};

}  // namespace reseau_photo
