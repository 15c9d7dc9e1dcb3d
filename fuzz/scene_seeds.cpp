// Writes seeds for scene_actions_fuzz: files that the library itself writes, in text and in
// binary, from graphs holding what Coin cannot write or read back as it is, so that the fuzzer
// starts from the library's stand-ins for them. The node lists of the generalized charts hold
// nulls, repeated entries, entries the scene holds elsewhere too (before the list, after it, in
// another list), named entries, Info nodes of the application's whose texts look like stand-ins,
// groups of the application's that look like the wrapper of a shared entry, and kits in kits; the
// views and kits have emptied parts, and a part of the application's carries the stand-ins' name;
// kits feed fields of nodes written before them; fields hold non-finite floats and enumeration
// numbers that no file form holds, alone and connected, and feed fields of Coin's nodes. Being written at every run,
// they are what the writer of the day writes.
//
// The kit seeds name every part of every kit class of the library, each set to a node of its
// own type (a list part holding one entry), a few classes a file: the hand-made text form
// (kit-parts-<n>.iv, every part named) and what the library writes after reading it, in both
// forms.
//
//   scene_seeds <directory> [seed file...]
//
// It fails when the scene targets would leave out one of the seeds it writes or is given.

#include "FuzzSupport.h"
#include "SceneActions.h"
#include "SceneSkips.h"

#include <Tessaro/axes/PoLinearAxis.h>
#include <Tessaro/charts/PoGeneralizedBar.h>
#include <Tessaro/charts/PoGeneralizedScatter.h>
#include <Tessaro/charts/PoLabel.h>
#include <Tessaro/charts/PoPieChart2D.h>
#include <Tessaro/legends/PoItemLegend.h>
#include <Tessaro/meshnodes/PoMeshCrossSection.h>
#include <Tessaro/properties/PoDomain.h>
#include <Tessaro/properties/PoIrregularMesh1D.h>
#include <Tessaro/properties/PoIsovaluesList.h>
#include <Tessaro/views/PoSceneView.h>
#include <Tessaro/views/PoView.h>

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/engines/SoCalculator.h>
#include <Inventor/nodekits/SoAppearanceKit.h>
#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/nodekits/SoNodeKitListPart.h>
#include <Inventor/nodekits/SoNodekitCatalog.h>
#include <Inventor/nodes/SoCone.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoInfo.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSphere.h>
#include <Inventor/nodes/SoTranslation.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// A small 1D mesh with one values set, which the charts draw from, and the domain around it.
const char* const c_mesh = "#Inventor V2.1 ascii\n"
                           "Separator {\n"
                           "  PoDomain { min 0 0 0 max 4 4 4 }\n"
                           "  PoRegularMesh1D {\n"
                           "    mesh 4 0.5 3.5\n"
                           "      0 # number of string data-set\n"
                           "      1 0 \"y\" 1 2.5 1.5 3\n"
                           "  }\n"
                           "}\n";

// A new separator (referenced) holding the mesh.
SoSeparator* newScene()
{
  SoInput in;
  in.setBuffer(c_mesh, std::char_traits<char>::length(c_mesh));
  SoSeparator* scene = SoDB::readAll(&in);
  if (!scene) {
    fprintf(stderr, "scene_seeds: the mesh does not read\n");
    std::exit(1);
  }
  scene->ref();
  return scene;
}

PoGeneralizedScatter* newScatter(std::initializer_list<SoNode*> markers)
{
  auto* scatter = new PoGeneralizedScatter;
  scatter->yValuesIndex = 0;
  scatter->markers.setNum(0);
  for (SoNode* marker : markers)
    scatter->markers.set1Value(scatter->markers.getNum(), marker);
  return scatter;
}

PoGeneralizedBar* newBar(std::initializer_list<SoNode*> bars)
{
  auto* bar = new PoGeneralizedBar;
  bar->yValuesIndex = 0;
  bar->bars.setNum(0);
  for (SoNode* node : bars)
    bar->bars.set1Value(bar->bars.getNum(), node);
  return bar;
}

template <class Node>
Node* named(Node* node, const char* name)
{
  node->setName(name);
  return node;
}

SoInfo* newInfo(const char* text, const char* name = nullptr)
{
  auto* info = new SoInfo;
  info->string = text;
  if (name)
    info->setName(name);
  return info;
}

// A group of the application's that holds what the wrapper of a shared entry holds.
SoGroup* newLookAlike(SoNode* entry, const char* text = "@Tessaro entry")
{
  auto* group = new SoGroup;
  group->addChild(newInfo(text));
  group->addChild(entry);
  return group;
}

SoGroup* groupOf(std::initializer_list<SoNode*> children)
{
  auto* group = new SoGroup;
  for (SoNode* child : children)
    group->addChild(child);
  return group;
}

// Seeds written, or -1 once a file could not be written.
int g_written = 0;

// Fails the run on a seed that the scene targets' rules for inputs that crash Coin leave out
// (SceneSkips.h; they look into comments too): it would never be run, nor anything grown from it.
void checkIsRun(const std::string& path, const std::string& bytes)
{
  if (!fuzz::crashesCoin(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()))
    return;
  fprintf(stderr, "scene_seeds: the scene targets would leave out %s as an input that crashes Coin\n", path.c_str());
  g_written = -1;
}

void writeFile(const std::string& path, const std::string& bytes)
{
  checkIsRun(path, bytes);
  std::ofstream file(path, std::ios::binary);
  file << bytes;
  if (!file) {
    fprintf(stderr, "scene_seeds: cannot write %s\n", path.c_str());
    g_written = -1;
  } else if (g_written >= 0) {
    ++g_written;
  }
}

// Writes the scene that `fill` completes, in both forms, as written-<name>.iv and
// written-<name>-binary.iv.
void writeSeeds(const std::string& directory, const char* name, const std::function<void(SoSeparator*)>& fill)
{
  SoSeparator* scene = newScene();
  fill(scene);
  for (const bool binary : {false, true})
    writeFile(directory + "/written-" + name + (binary ? "-binary" : "") + ".iv", fuzz::writeToMemory(scene, binary));
  scene->unref();
}

// What a write of `node` alone gives, in text, without the header line.
std::string nodeText(SoNode* node)
{
  node->ref();
  std::string text = fuzz::writeToMemory(node, false);
  node->unrefNoDelete();
  const size_t body = text.find_first_not_of('\n', text.find('\n'));
  return body == std::string::npos ? std::string() : text.substr(body);
}

// A type that makes instances and is, or derives from, `type` (the first by name), or the bad
// type.
SoType creatableType(SoType type)
{
  if (type.canCreateInstance())
    return type;
  SoTypeList derived;
  SoType::getAllDerivedFrom(type, derived);
  SoType chosen = SoType::badType();
  for (int i = 0; i < derived.getLength(); ++i)
    if (derived[i].canCreateInstance() &&
        (chosen.isBad() || strcmp(derived[i].getName().getString(), chosen.getName().getString()) < 0))
      chosen = derived[i];
  return chosen;
}

// The text of a kit of `type` that names each of its parts, set to a new node of the part's
// type (for a list part, a list holding one entry); the number of parts goes to `parts`.
std::string kitWithEveryPart(SoType type, int& parts)
{
  auto* kit = static_cast<SoBaseKit*>(type.createInstance());
  kit->ref();
  const SoNodekitCatalog* catalog = kit->getNodekitCatalog();
  std::string text = std::string(type.getName().getString()) + " {\n";
  parts = 0;
  for (int i = 1; i < catalog->getNumEntries(); ++i) {
    SoNode* node = nullptr;
    if (catalog->isList(i)) {
      auto* list = new SoNodeKitListPart;
      list->ref();
      SoType container = creatableType(catalog->getListContainerType(i));
      if (!container.isBad())
        list->setContainerType(container);
      const SoTypeList& items = catalog->getListItemTypes(i);
      for (int j = 0; j < items.getLength(); ++j)
        list->addChildType(items[j]);
      for (int j = 0; j < items.getLength(); ++j) {
        SoType item = creatableType(items[j]);
        if (!item.isBad()) {
          list->addChild(static_cast<SoNode*>(item.createInstance()));
          break;
        }
      }
      list->unrefNoDelete();
      node = list;
    } else {
      SoType part = creatableType(catalog->getDefaultType(i));
      if (part.isBad())
        part = creatableType(catalog->getType(i));
      if (part.isBad())
        continue;
      node = static_cast<SoNode*>(part.createInstance());
    }
    text += std::string("  ") + catalog->getName(i).getString() + " " + nodeText(node);
    node->ref();
    node->unref();
    ++parts;
  }
  kit->unref();
  return text + "}\n";
}

// The hand-made kit seeds and the library's writes of them.
void writeKitPartSeeds(const std::string& directory)
{
  SoTypeList all;
  SoType::getAllDerivedFrom(SoBaseKit::getClassTypeId(), all);
  std::vector<SoType> kits;
  for (int i = 0; i < all.getLength(); ++i)
    if (fuzz::coinContainerTypes().find(all[i]) < 0 && all[i].canCreateInstance())
      kits.push_back(all[i]);
  std::sort(kits.begin(), kits.end(),
            [](SoType a, SoType b) { return strcmp(a.getName().getString(), b.getName().getString()) < 0; });
  // A few classes a file: each file costs a process and a render at every replay, and a file
  // of every class would be slow to replay and to mutate.
  const int partsPerSeed = 80;
  std::string body;
  int seed = 0, parts = 0, total = 0;
  auto flush = [&] {
    if (body.empty())
      return;
    const std::string text = "#Inventor V2.1 ascii\n\nSeparator {\n" + body + "}\n";
    const std::string name = "kit-parts-" + std::to_string(seed++);
    writeFile(directory + "/" + name + ".iv", text);
    SoInput in;
    in.setBuffer(text.data(), text.size());
    SoSeparator* scene = SoDB::readAll(&in);
    if (!scene) {
      fprintf(stderr, "scene_seeds: %s does not read\n", name.c_str());
      g_written = -1;
    } else {
      scene->ref();
      for (const bool binary : {false, true})
        writeFile(directory + "/written-" + name + (binary ? "-binary" : "") + ".iv",
                  fuzz::writeToMemory(scene, binary));
      scene->unref();
    }
    body.clear();
    parts = 0;
  };
  for (SoType type : kits) {
    int kitParts = 0;
    const std::string kit = kitWithEveryPart(type, kitParts);
    if (parts > 0 && parts + kitParts > partsPerSeed)
      flush();
    body += kit;
    parts += kitParts;
    total += kitParts;
  }
  flush();
  printf("scene_seeds: %d parts of %zu kit classes in %d hand-made seeds\n", total, kits.size(), seed);
}

} // namespace

int main(int argc, char** argv)
{
  if (argc < 2) {
    fprintf(stderr, "usage: scene_seeds <directory> [seed file...]\n");
    return 1;
  }
  fuzz::startQuietly();
  const std::string d = argv[1];
  for (int i = 2; i < argc; ++i) {
    std::ifstream file(argv[i], std::ios::binary);
    checkIsRun(argv[i], std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>()));
  }
  std::error_code error;
  std::filesystem::create_directories(d, error);

  // Null entries: "@Tessaro null".
  writeSeeds(d, "list-nulls", [](SoSeparator* scene) {
    scene->addChild(newScatter({nullptr, new SoCube, nullptr, nullptr}));
    scene->addChild(newBar({nullptr}));
    scene->addChild(newBar({new SoCone, nullptr}));
  });

  // Entries that repeat earlier ones: "@Tessaro repeats <index>".
  writeSeeds(d, "list-repeats", [](SoSeparator* scene) {
    SoCube* cube = new SoCube;
    SoSphere* sphere = new SoSphere;
    scene->addChild(newScatter({cube, sphere, cube, cube, nullptr, sphere}));
    scene->addChild(newBar({cube, cube}));
  });

  // Entries the scene holds before the list (the list holds a wrapper with their USE), after it
  // (the list defines them), and in another list; named and unnamed.
  writeSeeds(d, "list-shared", [](SoSeparator* scene) {
    SoCube* before = named(new SoCube, "Before");
    SoSphere* after = new SoSphere;
    SoCone* named = ::named(new SoCone, "Marker");
    scene->addChild(before);
    scene->addChild(newScatter({before, after, named, before, nullptr}));
    scene->addChild(newBar({named, after, named}));
    scene->addChild(groupOf({after, named}));
  });

  // Info nodes of the application's whose texts a read would take for stand-ins:
  // "@Tessaro text <text>"; one of them named, listed twice and held by the scene too.
  writeSeeds(d, "list-infos", [](SoSeparator* scene) {
    SoInfo* note = newInfo("@Tessaro text @Tessaro text x", "Note");
    scene->addChild(note);
    scene->addChild(newScatter({newInfo("NULL"), newInfo("@Tessaro null"), newInfo("@Tessaro repeats 0"),
                                newInfo("@Tessaro text x"), newInfo("@Tessaro entry"), note, note, newInfo("plain")}));
    scene->addChild(newBar({newInfo("@Tessaro "), note, nullptr}));
  });

  // Groups of the application's holding the wrapper's Info node and a node, alone, repeated,
  // shared with the scene, and the near misses: three children, a separator, another text.
  writeSeeds(d, "list-lookalikes", [](SoSeparator* scene) {
    SoGroup* lookAlike = newLookAlike(new SoCone);
    SoGroup* shared = newLookAlike(new SoCube);
    scene->addChild(shared);
    auto* three = newLookAlike(new SoCube);
    three->addChild(new SoSphere);
    auto* separator = new SoSeparator;
    separator->addChild(newInfo("@Tessaro entry"));
    separator->addChild(new SoCone);
    scene->addChild(newScatter({lookAlike, shared, lookAlike, three, separator, newLookAlike(new SoCube, "entry")}));
    scene->addChild(newBar({newLookAlike(new SoCone), shared}));
  });

  // Kits in the lists of kits, their own lists holding stand-ins, and a view among the markers.
  writeSeeds(d, "list-nested", [](SoSeparator* scene) {
    SoCube* cube = new SoCube;
    PoGeneralizedScatter* inner = newScatter({cube, nullptr, cube});
    auto* view = new PoSceneView;
    view->setPart("backgroundApp", nullptr);
    scene->addChild(newScatter({inner, inner, view, nullptr}));
    scene->addChild(newBar({inner, cube}));
  });

  // Views whose parts the application emptied: "Tessaro_null_part", beside a scatter with
  // stand-ins in the scene of one of them.
  writeSeeds(d, "view-emptied", [](SoSeparator* scene) {
    auto* sceneView = new PoSceneView;
    sceneView->viewportOrigin.setValue(0.0f, 0.0f);
    sceneView->viewportSize.setValue(0.5f, 1.0f);
    sceneView->isBackgroundVisible = TRUE;
    sceneView->isBorderVisible = TRUE;
    sceneView->setPart("backgroundApp", nullptr);
    sceneView->setPart("borderApp", nullptr);
    sceneView->setPart("catchActionCallback", nullptr);
    SoCube* cube = new SoCube;
    sceneView->setPart("scene", groupOf({cube, newScatter({nullptr, cube, cube})}));
    scene->addChild(sceneView);
    auto* view = new PoView;
    view->viewportOrigin.setValue(0.5f, 0.0f);
    view->viewportSize.setValue(0.5f, 1.0f);
    view->setPart("catchActionCallback", nullptr);
    scene->addChild(view);
    scene->addChild(new SoSphere);
  });

  // Parts of the application's carrying the stand-ins' name: a scene group holding a cube and
  // a background group.
  writeSeeds(d, "view-part-named", [](SoSeparator* scene) {
    auto* sceneView = new PoSceneView;
    sceneView->isBackgroundVisible = TRUE;
    sceneView->setPart("scene", named(groupOf({new SoCube}), "Tessaro_null_part"));
    sceneView->setPart("background", named(groupOf({new SoCone}), "Tessaro_null_part"));
    scene->addChild(sceneView);
  });

  // Kits whose parts the application emptied or filled with an empty appearance kit: the
  // stand-ins of emptied kit parts, and appearance kits written although empty.
  writeSeeds(d, "kit-emptied", [](SoSeparator* scene) {
    PoGeneralizedScatter* scatter = newScatter({new SoCube});
    scatter->setPart("appearance", nullptr);
    scene->addChild(scatter);
    auto* legend = new PoItemLegend;
    const char* items[] = {"a", "b"};
    legend->item.setValues(0, 2, items);
    legend->setPart("backgroundApp", nullptr);
    scene->addChild(legend);
    auto* pie = new PoPieChart2D;
    pie->setPart("intAnnotBoxApp", nullptr);
    pie->setPart("extAnnotBoxApp", new SoAppearanceKit);
    scene->addChild(pie);
    PoGeneralizedBar* bar = newBar({new SoCone});
    bar->setPart("appearance", new SoAppearanceKit);
    scene->addChild(bar);
  });

  // Kits and a view that feed a field of a node the scene writes before them: each is written
  // whole at the connection, and the scene holds its USE.
  writeSeeds(d, "kit-fed-first", [](SoSeparator* scene) {
    PoGeneralizedScatter* feeding = newScatter({new SoCube, nullptr});
    feeding->setPart("appearance", nullptr);
    PoGeneralizedScatter* fed = newScatter({new SoSphere});
    fed->yValuesIndex.connectFrom(&feeding->yValuesIndex);
    auto* view = new PoView;
    view->viewportOrigin.setValue(0.25f, 0.0f);
    view->setPart("catchActionCallback", nullptr);
    auto* fedView = new PoView;
    fedView->viewportOrigin.connectFrom(&view->viewportOrigin);
    scene->addChild(fed);
    scene->addChild(fedView);
    scene->addChild(feeding);
    scene->addChild(view);
  });

  // Values no file form holds: "@Tessaro values" stand-ins, alone and where a field is connected.
  writeSeeds(d, "values-unstorable", [](SoSeparator* scene) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    auto* domain = new PoDomain;
    domain->min.setValue(nan, 1.0f, 2.0f);
    domain->max.setValue(inf, -inf, 4.0f);
    domain->transformType.setValue(99);
    scene->addChild(domain);
    auto* fedDomain = new PoDomain;
    fedDomain->transformType.connectFrom(&domain->transformType);
    fedDomain->max.connectFrom(&domain->max);
    scene->addChild(fedDomain);
    auto* isovalues = new PoIsovaluesList;
    const float values[] = {1.0f, nan, 3.0f, -inf, 2.0f};
    isovalues->isovaluesList.setValues(0, 5, values);
    scene->addChild(isovalues);
    auto* section = new PoMeshCrossSection;
    section->plane.setValue(SbPlane(SbVec3f(0.0f, 0.0f, 1.0f), nan));
    scene->addChild(section);
    auto* label = new PoLabel;
    label->axis.setValue(5);
    scene->addChild(label);
    auto* fedLabel = new PoLabel;
    fedLabel->axis.connectFrom(&label->axis);
    scene->addChild(fedLabel);
  });

  // NaNs of both signs, quiet and signalling: "-nan" in the stand-ins and in the
  // mesh's text form; an axis's enumeration numbers outside their names, one of them connected.
  writeSeeds(d, "values-nan-signs", [](SoSeparator* scene) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float signalling = std::numeric_limits<float>::signaling_NaN();
    auto* domain = new PoDomain;
    domain->min.setValue(-nan, signalling, -signalling);
    scene->addChild(domain);
    auto* isovalues = new PoIsovaluesList;
    const float values[] = {-nan, 1.0f, nan};
    isovalues->isovaluesList.setValues(0, 3, values);
    scene->addChild(isovalues);
    auto* mesh = new PoIrregularMesh1D;
    const float x[] = {0.0f, -nan, 2.0f}, set[] = {nan, -nan, 1.0f};
    mesh->mesh.setGeometry(3, x);
    mesh->mesh.addValuesSet(0, set, "v");
    scene->addChild(mesh);
    auto* axis = new PoLinearAxis;
    axis->gradVisibility.setValue(7);
    axis->tickPosition.setValue(-4);
    scene->addChild(axis);
    auto* fedAxis = new PoLinearAxis;
    fedAxis->gradVisibility.connectFrom(&axis->gradVisibility);
    scene->addChild(fedAxis);
  });

  // Fields of Coin's nodes and engines fed by non-finite values of the library's nodes: the
  // connection alone in text ("width = USE K . fontSize"), placeholders in binary; a fed node
  // written before its feeder, which Coin then writes at the connection.
  writeSeeds(d, "values-fed-coin", [](SoSeparator* scene) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    auto* label = new PoLabel;
    label->fontSize = inf;
    auto* cube = new SoCube;
    cube->width.connectFrom(&label->fontSize);
    auto* domain = new PoDomain;
    domain->min.setValue(-nan, 1.0f, -inf);
    auto* translation = new SoTranslation;
    translation->translation.connectFrom(&domain->min);
    auto* calculator = new SoCalculator;
    calculator->a.connectFrom(&label->fontSize);
    calculator->expression = "oa = a";
    auto* cone = new SoCone;
    cone->height.connectFrom(&calculator->oa);
    auto* material = new SoMaterial;
    material->transparency.connectFrom(&label->fontSize);
    scene->addChild(translation);
    scene->addChild(domain);
    scene->addChild(label);
    scene->addChild(cube);
    scene->addChild(cone);
    scene->addChild(material);
  });

  writeKitPartSeeds(d);

  if (g_written < 0)
    return 1;
  printf("scene_seeds: wrote %d seeds to %s\n", g_written, d.c_str());
  return 0;
}
