#include "content/main_menu.h"

#include <functional>

#include "content/ui_layouts.h"
#include "content/volume_slider.h"
#include "frontend/MainMenuScript.h"
#include "frontend/MenuPages.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/device/device_module.h"
#include "platform/render/camera.h"
#include "platform/settings/settings.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace content {

using namespace platform;
using frontend::MainMenuScript;
using frontend::MenuLinks;
using frontend::MenuPages;

namespace {

template <typename T>
Ref<T> refTo(T* p) {
    return p != nullptr ? Ref<T>(p) : Ref<T>();
}

Ref<Object> nodeRef(const UiNodes& nodes, std::string_view path) { return refTo(nodes.node(path)); }

// Clicks reach the component through a handle, so a click after the menu is gone does nothing.
void onClick(const UiNodes& nodes, std::string_view path, std::function<void()> action) {
    if (Button* button = nodes.get<Button>(path)) button->onClick.add(std::move(action));
}

template <typename T>
std::function<void()> call(const Ref<T>& target, void (T::*method)()) {
    return [target, method] {
        if (T* t = target.get()) (t->*method)();
    };
}

Ref<Toggle> option(const UiNodes& nodes, std::string_view path, const Ref<MainMenuScript>& menu,
                   void (MainMenuScript::*handler)()) {
    Toggle* toggle = nodes.get<Toggle>(path);
    if (toggle == nullptr) return {};
    toggle->onValueChanged.add(call(menu, handler));
    return Ref<Toggle>(toggle);
}

MenuLinks linksFrom(const Settings* settings) {
    MenuLinks links;
    if (settings == nullptr) return links;
    links.paypal = settings->getString("links", "paypal");
    links.youtube = settings->getString("links", "youtube");
    links.discord = settings->getString("links", "discord");
    links.twitter = settings->getString("links", "twitter");
    links.deviantart = settings->getString("links", "deviantart");
    return links;
}

}  // namespace

void buildMainMenu(Scene& scene) {
    Object& camera = scene.createObject("Main Camera");
    camera.setTag("MainCamera");
    camera.addComponent<Camera>();
    camera.setPosition({0.0f, 0.0f, -10.0f});
    MainMenuScript& menu = camera.addComponent<MainMenuScript>();
    MenuPages& pages = camera.addComponent<MenuPages>();
    const Ref<MainMenuScript> menuRef(&menu);
    const Ref<MenuPages> pagesRef(&pages);

    const Settings* settings = scene.engine().service<Settings>();
    menu.links = linksFrom(settings);
    menu.wipeKeyEnabled = settings != nullptr && settings->getBool("development", "DevelopmentKeys");

    const UiLayout* layout = gameLayout("main_menu");
    if (layout == nullptr) return;  // logged once; the menu runs without its pages
    const UiNodes nodes = buildUiLayout(scene, *layout);

    // The main page.
    const UiNodes main = nodes.under("MainPage");
    pages.menuScript = menuRef;
    pages.mainMenu = nodeRef(nodes, "MainPage");
    pages.startButton = nodeRef(main, "Buttons/Start");
    pages.optionsButton = nodeRef(main, "Buttons/Options");
    pages.controlsButton = nodeRef(main, "Buttons/Controls");
    pages.extrasButton = nodeRef(main, "Buttons/Extras");
    for (const char* path : {"Buttons/Start", "Buttons/Options", "Buttons/Controls", "Buttons/Extras", "Buttons/Exit"})
        menu.menuButtons.push_back(nodeRef(main, path));
    menu.ostrelCoinText = refTo(main.get<Text>("Coins/Amount"));
    menu.highScoreText = refTo(main.get<Text>("HighScore"));
    onClick(main, "Buttons/Start", call(menuRef, &MainMenuScript::StartGame));
    onClick(main, "Buttons/Options", call(pagesRef, &MenuPages::showOptions));
    onClick(main, "Buttons/Controls", call(menuRef, &MainMenuScript::enableControlImage));
    onClick(main, "Buttons/Extras", call(pagesRef, &MenuPages::showExtras));
    Engine* engine = &scene.engine();
    onClick(main, "Buttons/Exit", [engine] {
        if (auto* device = engine->service<DeviceModule>()) device->quit();
    });

    // The options page: the toggles store their keys; the level applies them.
    const UiNodes options = nodes.under("OptionsPage/Card");
    pages.optionsMenu = nodeRef(nodes, "OptionsPage");
    pages.firstOption = nodeRef(options, "Rows/ScorePopUps");
    menu.scorePopUpsToggle = option(options, "Rows/ScorePopUps", menuRef, &MainMenuScript::TurnScorePopUpsOnOff);
    menu.PostFxToggle = option(options, "Rows/PostFx", menuRef, &MainMenuScript::PostFx);
    menu.WeatherFxToggle = option(options, "Rows/WeatherFx", menuRef, &MainMenuScript::WeatherFx);
    menu.ShadowsToggle = option(options, "Rows/Shadows", menuRef, &MainMenuScript::Shadows);
    menu.VibrationToggle = option(options, "Rows/Vibration", menuRef, &MainMenuScript::Vibration);
    addVolumeSliders(options, "Rows");  // the sound is heard at once, in the menu too
    onClick(options, "Back", call(pagesRef, &MenuPages::back));

    // The extras page: the five links.
    const UiNodes extras = nodes.under("ExtrasPage/Card");
    pages.extrasMenu = nodeRef(nodes, "ExtrasPage");
    pages.firstExtra = nodeRef(extras, "Links/Paypal");
    onClick(extras, "Links/Paypal", call(menuRef, &MainMenuScript::OpenPaypal));
    onClick(extras, "Links/Youtube", call(menuRef, &MainMenuScript::OpenYoutube));
    onClick(extras, "Links/Discord", call(menuRef, &MainMenuScript::OpenDiscord));
    onClick(extras, "Links/Twitter", call(menuRef, &MainMenuScript::OpenTwitter));
    onClick(extras, "Links/Deviantart", call(menuRef, &MainMenuScript::OpenDeviantart));
    onClick(extras, "Back", call(pagesRef, &MenuPages::back));

    // The controls picture.
    menu.controlsImage = nodeRef(nodes, "ControlsPicture");
    pages.controlsClose = nodeRef(nodes, "ControlsPicture/Card/Close");
    onClick(nodes, "ControlsPicture/Card/Close", call(pagesRef, &MenuPages::back));

    // The question before a run when a coin could be spent.
    menu.MenuAskToSpendCoinBeforeStartingGame = nodeRef(nodes, "AskPanel");
    pages.askYes = nodeRef(nodes, "AskPanel/Card/Yes");
    onClick(nodes, "AskPanel/Card/Yes", call(menuRef, &MainMenuScript::StartGameWithCoin));
    onClick(nodes, "AskPanel/Card/No", call(menuRef, &MainMenuScript::JustStartGame));

    // The fade to black and the loading screen over it.
    menu.fadeObj = refTo(nodes.get<Image>("Fade"));
    menu.loadingScreen = nodeRef(nodes, "LoadingScreen");
    menu.loadSlider = refTo(nodes.get<Slider>("LoadingScreen/LoadSlider"));
    menu.progressText = refTo(nodes.get<Text>("LoadingScreen/ProgressText"));
}

}  // namespace content
