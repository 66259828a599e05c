#include "content/main_menu.h"

#include <functional>
#include <string>

#include "content/level_help.h"
#include "content/level_scene.h"
#include "content/menu_adverts.h"
#include "content/menu_art.h"
#include "content/render_options.h"
#include "content/ui_layouts.h"
#include "content/volume_slider.h"
#include "frontend/ARTrblb.h"
#include "frontend/ButtonAnimation.h"
#include "frontend/MainMenuScript.h"
#include "frontend/MenuPages.h"
#include "frontend/ScrollingText.h"
#include "frontend/StepEachFrame.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/settings/settings.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace content {

using namespace platform;
using frontend::ARTrblb;
using frontend::ButtonAnimation;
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

// What every menu button's behaviour shares: the menu, its pages and the buttons that lead there.
struct ButtonWiring {
    Ref<MainMenuScript> menu;
    Ref<Object> mainMenu, optionsMenu, extrasMenu, optionsButton, extrasButton;
};

// Every button of the menu gets its flicker and flash; the click starts the flash, and for the
// buttons marked Start or Exit it starts a run or quits (ButtonAnimation::clicked).
ButtonAnimation* animate(Object* node, const ButtonWiring& wiring) {
    if (node == nullptr) return nullptr;
    Button* button = node->getComponent<Button>();
    if (button == nullptr) return nullptr;
    ButtonAnimation& anim = node->addComponent<ButtonAnimation>();
    anim.menuScript = wiring.menu;
    anim.mainMenu = wiring.mainMenu;
    anim.optionsMenu = wiring.optionsMenu;
    anim.extrasMenu = wiring.extrasMenu;
    anim.optionsButton = wiring.optionsButton;
    anim.extrasButton = wiring.extrasButton;
    if (Object* label = node->find("Label")) {
        if (Text* text = label->getComponent<Text>()) {
            anim.txt = Ref<Text>(text);
            anim.colortxt = text->color.r;  // the caption's grey, from the layout
        }
    }
    button->onClick.add(call(Ref<ButtonAnimation>(&anim), &ButtonAnimation::clicked));
    return &anim;
}

// A page of the extras whose long text scrolls by its bar.
void scrollingPage(const UiNodes& page, std::string_view textName) {
    Text* body = page.get<Text>("Card/Body");
    if (body == nullptr) return;
    auto& scrolling = body->object().addComponent<frontend::ScrollingText>();
    scrolling.text = Ref<Text>(body);
    scrolling.bar = refTo(page.get<Scrollbar>("Card/Scroll"));
    scrolling.setContent(extrasText(textName));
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
    onClick(main, "Buttons/Options", call(pagesRef, &MenuPages::showOptions));
    onClick(main, "Buttons/Controls", call(menuRef, &MainMenuScript::enableControlImage));
    onClick(main, "Buttons/Extras", call(pagesRef, &MenuPages::showExtras));

    // The options page: the toggles store their keys; the level applies them.
    const UiNodes options = nodes.under("OptionsPage/Card");
    pages.optionsMenu = nodeRef(nodes, "OptionsPage");
    pages.firstOption = nodeRef(options, "Rows/ScorePopUps");
    menu.scorePopUpsToggle = option(options, "Rows/ScorePopUps", menuRef, &MainMenuScript::TurnScorePopUpsOnOff);
    menu.PostFxToggle = option(options, "Rows/PostFx", menuRef, &MainMenuScript::PostFx);
    menu.WeatherFxToggle = option(options, "Rows/WeatherFx", menuRef, &MainMenuScript::WeatherFx);
    menu.ShadowsToggle = option(options, "Rows/Shadows", menuRef, &MainMenuScript::Shadows);
    menu.VibrationToggle = option(options, "Rows/Vibration", menuRef, &MainMenuScript::Vibration);
    addVolumeSliders(options, "Rows");              // the sound is heard at once, in the menu too
    addRenderOptions(options, "Picture", *layout);  // and the picture is drawn so at once
    onClick(options, "Back", call(pagesRef, &MenuPages::back));

    // The extras page: its five entries pick the sub-page shown (by the selected entry's name),
    // the gallery slides between its two pages, the texts scroll, the community page links out.
    const UiNodes extras = nodes.under("ExtrasPage");
    pages.extrasMenu = nodeRef(nodes, "ExtrasPage");
    pages.firstExtra = nodeRef(extras, "Tabs/Art");
    const UiNodes community = extras.under("Contents/Community/Card");
    onClick(community, "Links/Paypal", call(menuRef, &MainMenuScript::OpenPaypal));
    onClick(community, "Links/Youtube", call(menuRef, &MainMenuScript::OpenYoutube));
    onClick(community, "Links/Discord", call(menuRef, &MainMenuScript::OpenDiscord));
    onClick(community, "Links/Twitter", call(menuRef, &MainMenuScript::OpenTwitter));
    onClick(community, "Links/Deviantart", call(menuRef, &MainMenuScript::OpenDeviantart));
    if (Text* body = community.get<Text>("Body")) body->text = extrasText("community");
    onClick(extras, "Back", call(pagesRef, &MenuPages::back));
    scrollingPage(extras.under("Contents/Update"), "update");
    scrollingPage(extras.under("Contents/Design"), "design");
    scrollingPage(extras.under("Contents/Log"), "log");
    if (Object* art = extras.node("Contents/Art")) {
        ARTrblb& gallery = art->addComponent<ARTrblb>();
        gallery.art = refTo(extras.get<RectTransform>("Contents/Art/Gallery/Strip"));
        gallery.distanceUnit = refTo(extras.get<RectTransform>("Contents/Art/Gallery/PageMarker"));
        const Ref<ARTrblb> galleryRef(&gallery);
        onClick(extras, "Contents/Art/GoLeft", call(galleryRef, &ARTrblb::GoLeft));
        onClick(extras, "Contents/Art/GoRight", call(galleryRef, &ARTrblb::GoRight));
    }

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
    menu.readLevelAhead = readLevelFilesAhead;
    // Everything the canvas draws before the loading screen lies under it.
    if (Object* screen = menu.loadingScreen.get(); screen != nullptr && screen->parent() != nullptr) {
        for (Object* under : screen->parent()->children()) {
            if (under == screen) break;
            menu.underLoadingScreen.emplace_back(under);
        }
    }

    // The splash: the engine logo over the splash pictures over the black fade.
    menu.enginelogofade = refTo(nodes.get<Image>("EngineLogo"));
    menu.splashScreen = refTo(nodes.get<Image>("Splash"));
    prepareSplashPictures();
    menu.splashscreenimages = splashPictures();
    // The pictures not read yet are read one a frame, a little before the splash shows them.
    camera.addComponent<frontend::StepEachFrame>().step = [menuRef] {
        const MainMenuScript* shown = menuRef.get();
        return shown != nullptr && stepMenuPictures(shown->splashPicture(), shown->splashOver());
    };

    // Every button's flicker and flash. The extras page's back button, shown whenever the page
    // is, carries the switching of its sub-pages and their scrolling.
    ButtonWiring wiring{menuRef, pages.mainMenu, pages.optionsMenu, pages.extrasMenu, pages.optionsButton, pages.extrasButton};
    if (Object* root = nodes.root()) {
        for (Button* button : root->getComponentsInChildren<Button>()) animate(&button->object(), wiring);
    }
    if (auto* start = main.get<ButtonAnimation>("Buttons/Start")) start->Start = true;
    if (auto* optionsEntry = main.get<ButtonAnimation>("Buttons/Options")) optionsEntry->Options = true;
    if (auto* controls = main.get<ButtonAnimation>("Buttons/Controls")) controls->Controls = true;
    if (auto* exit = main.get<ButtonAnimation>("Buttons/Exit")) exit->Exit = true;
    if (ButtonAnimation* switcher = extras.get<ButtonAnimation>("Back")) {
        switcher->Extras = true;
        for (const char* entry : {"Art", "Community", "Update", "Design", "Log"}) {
            switcher->extrasContents.push_back(nodeRef(extras, std::string("Contents/") + entry));
            pages.extrasEntries.push_back(nodeRef(extras, std::string("Tabs/") + entry));
        }
        pages.extrasSwitcher = Ref<ButtonAnimation>(switcher);
    }

    // The advert button, the coin-award emblem and the adverts behind them.
    buildMenuAdverts(scene, nodes, menu);
    buildFrameRateCounter(scene);
}

}  // namespace content
