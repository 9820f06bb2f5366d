#pragma once

#include <string>

#include "engine/core/asset.h"

namespace skerwind {

/// The source revision the build was made from, asked of git when the build bakes its content.
/// Each text is empty where git could not tell.
class SourceRevision : public engine::Asset {
 public:
  REFLECT(SourceRevision, engine::Asset);

  static constexpr const char* kAssetName = "SourceRevision";

  struct Texts {
    std::string hash;    ///< The short hash.
    std::string date;    ///< The committer's date.
    std::string branch;  ///< The branch checked out.
  };

  /// Asks git in the project's folder.
  static Texts Query();
  /// The baked revision; all empty when the build has none.
  static Texts Baked();
  /// The asset as the baker writes it.
  static std::string ToYaml(const Texts& texts);

  std::string hash;
  std::string date;
  std::string branch;
};

}  // namespace skerwind
