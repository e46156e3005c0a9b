// Optional modules found at run time by name: a module that is built in registers its
// types under its module name, each with a factory; code that can do without a module asks
// for it by name and runs on a stand-by when it is absent.
#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Tesk {

class UsedAssemblies {
 public:
  static constexpr std::string_view custom = "Fieldshot";  // the game's own module
  static constexpr std::string_view custom_editor = "Fieldshot-Editor";
  static constexpr std::string_view tesk_ads_editor = "Tesk.ADS-Editor";
  static constexpr std::string_view asset_bundles = "Tesk.AssetBundles";
  static constexpr std::string_view asset_bundles_editor = "Tesk.AssetBundles-Editor";
  static constexpr std::string_view video = "Tesk.VideoModule";

  // One registered type: its name and a factory of objects of base class Base.
  class Type {
   public:
    const std::string& name() const { return name_; }
    // A new object, or null when the type does not make objects of class Base.
    template <class Base>
    std::unique_ptr<Base> Create() const {
      auto* factory = std::any_cast<std::function<std::unique_ptr<Base>()>>(&factory_);
      return factory ? (*factory)() : nullptr;
    }

   private:
    friend class UsedAssemblies;
    std::string name_;
    std::any factory_;
  };

  // Registers `type_name` of `assembly_name`, made as a Base; a second registration of the
  // same name replaces the first.
  template <class Base>
  static void Register(std::string_view assembly_name, std::string_view type_name,
                       std::function<std::unique_ptr<Base>()> factory) {
    Add(assembly_name, type_name, std::any(std::move(factory)));
  }

  // The types of the module, or none when no such module is built in.
  static std::vector<const Type*> TryGetTypes(std::string_view assembly_name);
  static const Type* TryGetType(std::string_view assembly_name, std::string_view type_name);

 private:
  static void Add(std::string_view assembly_name, std::string_view type_name, std::any factory);
};

}  // namespace Tesk
