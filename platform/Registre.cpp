/*
 * Reads and writes string values in the user-scoped native settings store through QSettings.
 */
#include "Registre.h"

#include <QSettings>
#include <QString>

namespace plateforme {


std::optional<std::string> Lit_Registre(const std::string& nom) {
  QSettings cle(QSettings::NativeFormat, QSettings::UserScope, "Tessor", "Quilom");
  QVariant v = cle.value(QString::fromUtf8(nom));
  // A value that is missing gives an invalid variant.
  if (!v.isValid()) return std::nullopt;
  return v.toString().toUtf8().toStdString();
}

bool Ecrit_Registre(const std::string& nom, const std::string& valeur) {
  QSettings cle(QSettings::NativeFormat, QSettings::UserScope, "Tessor", "Quilom");
  cle.setValue(QString::fromUtf8(nom), QString::fromUtf8(valeur));
  // sync writes the value out at once, so status reflects whether that write failed.
  cle.sync();
  return cle.status() == QSettings::NoError;
}

}  // namespace plateforme
