// The Qt side of the layer: the widgets that show dialogs and controls, and the translation
// of Qt's events into the layer's messages. The layer's records (detail::Node) hold every
// state; the widgets are views kept in step by SyncWidget.

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegion>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWidget>
#include <algorithm>

#include "platform/gfx/qt_backend.h"
#include "platform/ui/cursor.h"
#include "platform/ui/detail.h"
#include "platform/ui/placement.h"

namespace platform::ui::detail {
namespace {

// The records hold UTF-8 and Qt holds UTF-16; Q and S convert between them. The size is passed
// along because a string_view need not end in a null character.
QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string S(const QString& s) { return s.toUtf8().toStdString(); }
QColor QC(Color c) { return QColor(gfx::GetRValue(c), gfx::GetGValue(c), gfx::GetBValue(c)); }

// Qt hands out the three types at run time, so they clash neither with its own events nor with
// each other. DialogWidget::event recognises them by these values.
const QEvent::Type kPaintCycleEvent = static_cast<QEvent::Type>(QEvent::registerEventType());
const QEvent::Type kTimerEvent = static_cast<QEvent::Type>(QEvent::registerEventType());
const QEvent::Type kPostedEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

// Carries just the id, so the timer's entry is looked up when the event arrives and one stopped in
// the meantime can be noticed.
struct TimerFired : QEvent {
  explicit TimerFired(std::uintptr_t timer) : QEvent(kTimerEvent), id(timer) {}
  std::uintptr_t id;
};
// Holds a message from PostMessageEvent until DialogWidget::event unpacks it. Qt deletes it after
// delivery, so it must be created with new.
struct PostedMessage : QEvent {
  PostedMessage(unsigned m, std::uintptr_t w, std::intptr_t l)
      : QEvent(kPostedEvent), message(m), wparam(w), lparam(l) {}
  unsigned message;
  std::uintptr_t wparam;
  std::intptr_t lparam;
};

// A counter, because a handler run by one simulated key may send another. While it is above zero,
// ControlHook and DialogWidget leave key presses unrouted; otherwise a key already passed through
// RouteKey would go through it twice.
int g_delivering_key = 0;  // a key the layer already routed is on its way to a widget

// Combines buttons and modifiers into one mask: the left button with Shift gives MK_LBUTTON |
// MK_SHIFT. Alt has no flag here; the key handlers add kAltHeld themselves.
unsigned MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
  unsigned f = 0;
  if (buttons & Qt::LeftButton) f |= MK_LBUTTON;
  if (buttons & Qt::RightButton) f |= MK_RBUTTON;
  if (buttons & Qt::MiddleButton) f |= MK_MBUTTON;
  if (mods & Qt::ShiftModifier) f |= MK_SHIFT;
  if (mods & Qt::ControlModifier) f |= MK_CONTROL;
  return f;
}

// Translates a Qt key into the layer's key code, with 0 for keys the layer does not route. Several
// Qt keys share a code: Return and Enter both give VK_RETURN, and Backtab gives VK_TAB, with the
// Shift added by ControlHook.
unsigned VirtualKey(int key) {
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<unsigned>('A' + (key - Qt::Key_A));
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<unsigned>('0' + (key - Qt::Key_0));
  if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return VK_F1 + static_cast<unsigned>(key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return VK_RETURN;
    case Qt::Key_Escape:
      return VK_ESCAPE;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return VK_TAB;
    case Qt::Key_Backspace:
      return VK_BACK;
    case Qt::Key_Space:
      return VK_SPACE;
    case Qt::Key_PageUp:
      return VK_PRIOR;
    case Qt::Key_PageDown:
      return VK_NEXT;
    case Qt::Key_End:
      return VK_END;
    case Qt::Key_Home:
      return VK_HOME;
    case Qt::Key_Left:
      return VK_LEFT;
    case Qt::Key_Up:
      return VK_UP;
    case Qt::Key_Right:
      return VK_RIGHT;
    case Qt::Key_Down:
      return VK_DOWN;
    case Qt::Key_Insert:
      return VK_INSERT;
    case Qt::Key_Delete:
      return VK_DELETE;
    case Qt::Key_Period:
      return 0xBE;
    case Qt::Key_Comma:
      return 0xBC;
    case Qt::Key_Minus:
      return 0xBD;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
      return 0xBB;
    case Qt::Key_Slash:
      return 0xBF;
    case Qt::Key_Semicolon:
      return 0xBA;
    default:
      return 0;
  }
}

// The way back from VirtualKey, used for simulated keys. Where several Qt keys share a code one is
// picked: VK_RETURN becomes Key_Return and 0xBB becomes Key_Equal. An unknown code gives 0, and
// the event's text still carries the character.
int QtKey(unsigned vk) {
  if (vk >= 'A' && vk <= 'Z') return Qt::Key_A + static_cast<int>(vk - 'A');
  if (vk >= '0' && vk <= '9') return Qt::Key_0 + static_cast<int>(vk - '0');
  if (vk >= VK_F1 && vk < VK_F1 + 12) return Qt::Key_F1 + static_cast<int>(vk - VK_F1);
  switch (vk) {
    case VK_RETURN:
      return Qt::Key_Return;
    case VK_ESCAPE:
      return Qt::Key_Escape;
    case VK_TAB:
      return Qt::Key_Tab;
    case VK_BACK:
      return Qt::Key_Backspace;
    case VK_SPACE:
      return Qt::Key_Space;
    case VK_PRIOR:
      return Qt::Key_PageUp;
    case VK_NEXT:
      return Qt::Key_PageDown;
    case VK_END:
      return Qt::Key_End;
    case VK_HOME:
      return Qt::Key_Home;
    case VK_LEFT:
      return Qt::Key_Left;
    case VK_UP:
      return Qt::Key_Up;
    case VK_RIGHT:
      return Qt::Key_Right;
    case VK_DOWN:
      return Qt::Key_Down;
    case VK_INSERT:
      return Qt::Key_Insert;
    case VK_DELETE:
      return Qt::Key_Delete;
    case 0xBE:
      return Qt::Key_Period;
    case 0xBC:
      return Qt::Key_Comma;
    case 0xBD:
      return Qt::Key_Minus;
    case 0xBB:
      return Qt::Key_Equal;
    case 0xBF:
      return Qt::Key_Slash;
    case 0xBA:
      return Qt::Key_Semicolon;
    default:
      return 0;
  }
}

// The raw pointer is good until the next call that can run a handler, since a handler may destroy
// the control. Code that goes on after a notification therefore keeps a weak_ptr and asks again.
Node* Live(const std::weak_ptr<Node>& w) {
  auto n = w.lock();
  return (n && n->alive) ? n.get() : nullptr;
}

// A ring around the control that holds the focus, shown once the user moves the focus with the
// keyboard in that window (the style's own frame is faint or missing), hidden again by the
// mouse. It is a widget over the dialog's image: nothing of it is painted into that image.
class FocusRing : public QWidget {
 public:
  // Thickness of the band in pixels. Place leaves one more pixel free between the band and the
  // control.
  static constexpr int kWidth = 2;

  // The ring lies over other widgets, so it must let mouse events through and must not take the
  // focus. It starts hidden and shows once Place has a visible target.
  explicit FocusRing(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
  }

  // Moves the ring to another control: the event filter goes from the old target to the new one,
  // the ring becomes the target's sibling so that both use the same coordinates, and Place
  // positions it.
  void Follow(QWidget* target) {
    if (target_ != target) {
      if (target_) target_->removeEventFilter(this);
      target_ = target;
      if (target_) target_->installEventFilter(this);
    }
    if (!target_ || !target_->parentWidget()) return;
    // Reparenting hides a widget in Qt; Place shows it again.
    if (parentWidget() != target_->parentWidget()) setParent(target_->parentWidget());
    Place();
  }
  // The filter is removed as well, or a later move of the old target would bring the ring back
  // through Place.
  void Drop() {
    if (target_) target_->removeEventFilter(this);
    target_ = nullptr;
    hide();
  }
  QWidget* Target() const { return target_; }

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    switch (e->type()) {
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::Show:
      case QEvent::Hide:
        // Layout and visibility changes of the target come in through the filter, so the ring
        // follows without its owner calling anything. The events are just watched and pass on
        // unchanged.
        Place();
        break;
      default:
        break;
    }
    return false;
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Highlight));
  }

 private:
  void Place() {
    // Visibility is asked relative to the parent, so a control inside a window not yet shown
    // counts as visible, and one hidden itself takes the ring away.
    if (!target_ || !target_->isVisibleTo(parentWidget())) {
      hide();
      return;
    }
    // A target at (10, 10) sized 50 by 20 gives a ring at (7, 7) sized 56 by 26: three pixels on
    // each side, two for the band and one for the gap.
    const QRect r = target_->geometry().adjusted(-kWidth - 1, -kWidth - 1, kWidth + 1, kWidth + 1);
    setGeometry(r);
    const QRect inner = QRect(QPoint(0, 0), r.size()).adjusted(kWidth, kWidth, -kWidth, -kWidth);
    // The mask cuts out the middle, so paintEvent can fill the whole rectangle and the control
    // still shows through.
    setMask(QRegion(QRect(QPoint(0, 0), r.size())).subtracted(QRegion(inner)));
    raise();
    show();
  }
  // Becomes null by itself when the control's widget is deleted, so Place and Drop can test it at
  // any time.
  QPointer<QWidget> target_;
};

// One ring serves the whole program. It is a child of the target's parent and is deleted with it;
// the QPointer then turns null and FocusMoved creates a new ring.
QPointer<FocusRing> g_focus_ring;
constexpr const char* kFocusCues = "orbanthFocusCues";  // the window shows the focus ring

// The control the ring goes round: a combo box rather than its edit.
QWidget* RingTarget(QWidget* w) {
  // The edit inside an editable combo box has the combo box as its parent, which is how it is
  // recognised.
  if (auto* cb = dynamic_cast<QComboBox*>(w->parentWidget())) return cb;
  return w;
}

// Decides whether the window shows the ring and moves it there. Tab and shortcuts switch it on,
// the mouse switches it off, and other reasons leave the setting alone, so a focus move made by
// code after a Tab still shows the ring. The setting is a property of the top-level window, so
// windows are independent of each other.
void FocusMoved(QWidget* w, Qt::FocusReason reason) {
  QWidget* top = w->window();
  if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason)
    top->setProperty(kFocusCues, true);
  else if (reason == Qt::MouseFocusReason)
    top->setProperty(kFocusCues, false);
  if (!top->property(kFocusCues).toBool()) {
    if (g_focus_ring) g_focus_ring->Drop();
    return;
  }
  QWidget* target = RingTarget(w);
  if (!target->parentWidget()) return;
  if (!g_focus_ring) g_focus_ring = new FocusRing(target->parentWidget());
  g_focus_ring->Follow(target);
}

void FocusLeft(QWidget* w, Qt::FocusReason reason) {
  // Another window or a popup took the focus for a while: the ring waits where it is.
  if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return;
  // The ring is dropped just when it still surrounds the control losing the focus; one that has
  // already moved on stays.
  if (g_focus_ring && g_focus_ring->Target() == RingTarget(w)) g_focus_ring->Drop();
}

// Routes key presses of a control's widget through PreTranslateMessage and turns Qt's focus
// changes by the user (mouse, Tab) into the layer's.
class ControlHook : public QObject {
 public:
  explicit ControlHook(std::weak_ptr<Node> node, QObject* parent) : QObject(parent), node_(std::move(node)) {}

  // Returning true keeps the event from the widget, which happens when RouteKey has consumed a
  // key. All other paths return false and let Qt carry on.
  bool eventFilter(QObject* object, QEvent* e) override {
    Node* n = Live(node_);
    if (!n) return false;
    // The layer's own focus moves place the ring themselves (FocusQtWidget).
    if (auto* w = qobject_cast<QWidget*>(object); w && !G().moving_qt_focus) {
      if (e->type() == QEvent::FocusIn) FocusMoved(w, static_cast<QFocusEvent*>(e)->reason());
      if (e->type() == QEvent::FocusOut) FocusLeft(w, static_cast<QFocusEvent*>(e)->reason());
    }
    if (e->type() == QEvent::KeyPress && !g_delivering_key) {
      auto* k = static_cast<QKeyEvent*>(e);
      const unsigned vk = VirtualKey(k->key());
      // Keys without a code, such as accented letters, go straight to the widget.
      if (vk == 0) return false;
      // The layer's focus is brought in line with the widget that got the key before the key is
      // routed, so both agree on the control concerned.
      if (G().focus.lock().get() != n) SetFocusTo(n->shared_from_this());
      unsigned mods = 0;
      if (k->modifiers() & Qt::ShiftModifier || k->key() == Qt::Key_Backtab) mods |= MK_SHIFT;
      if (k->modifiers() & Qt::ControlModifier) mods |= MK_CONTROL;
      if (k->modifiers() & Qt::AltModifier) mods |= kAltHeld;
      return RouteKey(vk, mods);
    }
    // Only focus changes made outside the layer count; moving_qt_focus is above zero while
    // FocusQtWidget moves the focus, and reacting then would call SetFocusTo a second time. Window
    // activation and popups are not among the reasons, so coming back to a window does not run the
    // focus handlers through here.
    if (e->type() == QEvent::FocusIn && !G().moving_qt_focus) {
      const auto reason = static_cast<QFocusEvent*>(e)->reason();
      if (reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
          reason == Qt::ShortcutFocusReason || reason == Qt::OtherFocusReason) {
        if (G().focus.lock().get() != n) SetFocusTo(n->shared_from_this());
      }
    }
    return false;
  }

 private:
  std::weak_ptr<Node> node_;
};

// The widget is the hook's parent, so the hook is deleted with it. The hook itself holds the node
// weakly.
void Hook(QWidget* w, const std::shared_ptr<Node>& n) { w->installEventFilter(new ControlHook(n, w)); }

// A press on a button moves the focus before the button acts, as the framework's buttons
// do; a kill-focus handler that takes the focus back cancels the click. When the handler
// ran a message box the release went elsewhere, and the click is completed here.
template <class Base>
class PressFocus : public Base {
 public:
  using Base::Base;
  std::weak_ptr<Node> node;

 protected:
  // The focus moves first, because its handlers may validate another field and refuse. If the node
  // is gone, no longer focused or disabled afterwards, the press ends here and Qt sees no click.
  void mousePressEvent(QMouseEvent* e) override {
    Node* n = Live(node);
    if (!n || e->button() != Qt::LeftButton) {
      Base::mousePressEvent(e);
      return;
    }
    // A local copy, so that the check after SetFocusTo does not rely on this widget's own members.
    std::weak_ptr<Node> keep = node;
    this->window()->setProperty(kFocusCues, false);
    if (TakesFocus(*n)) {
      SetFocusTo(n->shared_from_this());
      n = Live(keep);
      if (!n || G().focus.lock().get() != n || !n->enabled) return;
    }
    // The left button being up already means that its release went to another window while a
    // handler ran. Qt would wait for it in vain, so the click is delivered directly. On the
    // offscreen platform the press goes on to Qt regardless.
    if (!(QGuiApplication::mouseButtons() & Qt::LeftButton) && QGuiApplication::platformName() != "offscreen") {
      DialogClicked(*n);
      return;
    }
    Base::mousePressEvent(e);
  }
};

class PushButton : public PressFocus<QPushButton> {
 public:
  using PressFocus::PressFocus;
};

// Check boxes and radio buttons whose mark Qt does not change on a click. The click reaches
// DialogClicked, and the mark on screen changes when SyncWidget is called with kCheck.
template <class Base>
class ManualCheck : public PressFocus<Base> {
 public:
  using PressFocus<Base>::PressFocus;

 protected:
  void nextCheckState() override {}  // the layer sets the check
};
using CheckBox = ManualCheck<QCheckBox>;
using RadioButton = ManualCheck<QRadioButton>;

class OwnerDrawButton : public PressFocus<QAbstractButton> {
 public:
  using PressFocus::PressFocus;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    Node* n = Live(node);
    // Nothing is drawn until the node has an image; the widget just copies what was painted into
    // it.
    if (!n || n->own_image.IsNull()) return;
    p.drawImage(QPoint(0, 0), gfx::ImageAccess::Pixels(n->own_image));
  }
};

class LineEdit : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;
};

class TextEdit : public QPlainTextEdit {
 public:
  using QPlainTextEdit::QPlainTextEdit;
};

class ComboBox : public QComboBox {
 public:
  using QComboBox::QComboBox;
  std::weak_ptr<Node> node;
  // The list is marked as dropped and kDropDown is sent before Qt opens it, so a handler can still
  // fill in the items. The node is looked up again because the handler may have destroyed the
  // control.
  void showPopup() override {
    if (Node* n = Live(node)) {
      n->dropped = true;
      NotifyParent(*n, Notify::kDropDown);
    }
    if (Live(node)) QComboBox::showPopup();
  }
  void hidePopup() override {
    QComboBox::hidePopup();
    // The dropped flag limits kCloseUp to one per opening, even if Qt hides the popup more than
    // once, and suppresses it when the layer has already cleared the flag.
    if (Node* n = Live(node); n && n->dropped) {
      n->dropped = false;
      NotifyParent(*n, Notify::kCloseUp);
    }
  }

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    window()->setProperty(kFocusCues, false);
    // The layer's focus moves before the list opens, so the previous control's handlers run first;
    // the press is discarded if they destroyed this control.
    if (Node* n = Live(node)) SetFocusTo(n->shared_from_this());
    if (Live(node)) QComboBox::mousePressEvent(e);
  }
};

class ListWidget : public QListWidget {
 public:
  using QListWidget::QListWidget;
};

// A scroll bar that never moves itself: it reports the code and returns to the position
// the layer holds; the handler sets a new one.
class ScrollBar : public QScrollBar {
 public:
  ScrollBar(Qt::Orientation o, QWidget* parent) : QScrollBar(o, parent) {
    QObject::connect(this, &QAbstractSlider::actionTriggered, this, [this](int action) { OnAction(action); });
  }
  std::weak_ptr<Node> node;
  // Above zero while the layer itself sets the position. OnAction returns at once then, so the
  // layer's own changes are not reported as the user's.
  int holding = 0;

  // Puts the thumb back where the record says. Setting the slider position can trigger an action
  // in Qt, hence the guard around both calls.
  void Hold() {
    Node* n = Live(node);
    if (!n) return;
    ++holding;
    setSliderPosition(n->scroll.pos);
    setValue(n->scroll.pos);
    --holding;
  }

 protected:
  // Translates Qt's action into a scroll code and lets the handler decide. With the record at 10,
  // a click in the trough sends SB_PAGEDOWN with 10; if the handler sets 20 the bar shows 20, and
  // if it does nothing the bar returns to 10.
  void OnAction(int action) {
    Node* n = Live(node);
    if (!n || holding) return;
    int code = -1;
    int pos = n->scroll.pos;
    switch (action) {
      case SliderSingleStepAdd:
        code = SB_LINEDOWN;
        break;
      case SliderSingleStepSub:
        code = SB_LINEUP;
        break;
      case SliderPageStepAdd:
        code = SB_PAGEDOWN;
        break;
      case SliderPageStepSub:
        code = SB_PAGEUP;
        break;
      case SliderToMinimum:
        code = SB_TOP;
        break;
      case SliderToMaximum:
        code = SB_BOTTOM;
        break;
      case SliderMove:
        code = SB_THUMBTRACK;
        // During a drag the slider position is the new one, while the record still has the old. It
        // goes into track, which mouseReleaseEvent uses for the final message.
        pos = sliderPosition();
        n->scroll.dragging = true;
        n->scroll.track = pos;
        break;
      default:
        break;
    }
    std::weak_ptr<Node> keep = node;
    if (code >= 0) SendScroll(*n, code, pos);
    // The thumb is left alone while it is dragged, or it would jump back from under the pointer;
    // the release calls Hold.
    if (code != SB_THUMBTRACK) Hold();
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    QScrollBar::mouseReleaseEvent(e);
    Node* n = Live(node);
    if (!n) return;
    std::weak_ptr<Node> keep = node;
    // A finished drag is reported with SB_THUMBPOSITION first, then SB_ENDSCROLL, which is also
    // sent after clicks on the arrows or the trough. The dragging flag is cleared before the
    // handler runs, so the handler sees the drag as over.
    if (n->scroll.dragging) {
      n->scroll.dragging = false;
      SendScroll(*n, SB_THUMBPOSITION, n->scroll.track);
    }
    if ((n = Live(keep))) SendScroll(*n, SB_ENDSCROLL, 0);
    Hold();
  }
  void wheelEvent(QWheelEvent* e) override { e->ignore(); }  // goes to the dialog
};

class Slider : public QSlider {
 public:
  Slider(Qt::Orientation o, QWidget* parent) : QSlider(o, parent) {
    // Unlike ScrollBar, a slider moves by itself: the record takes over its position first and the
    // parent is told afterwards.
    QObject::connect(this, &QAbstractSlider::actionTriggered, this, [this](int action) {
      Node* n = Live(node);
      if (!n || holding) return;
      int code = -1;
      switch (action) {
        case SliderSingleStepAdd:
          code = TB_LINEDOWN;
          break;
        case SliderSingleStepSub:
          code = TB_LINEUP;
          break;
        case SliderPageStepAdd:
          code = TB_PAGEDOWN;
          break;
        case SliderPageStepSub:
          code = TB_PAGEUP;
          break;
        case SliderToMinimum:
          code = TB_TOP;
          break;
        case SliderToMaximum:
          code = TB_BOTTOM;
          break;
        case SliderMove:
          code = TB_THUMBTRACK;
          break;
        default:
          break;
      }
      // Qt emits this signal when sliderPosition has changed but value has not, so value would
      // still be the old one here.
      n->pos = sliderPosition();
      if (code >= 0) SendScroll(*n, code, n->pos);
    });
    QObject::connect(this, &QAbstractSlider::sliderReleased, this, [this] {
      Node* n = Live(node);
      if (!n) return;
      std::weak_ptr<Node> keep = node;
      // The end of a drag sends the final position and then TB_ENDTRACK, the second just if the
      // handler of the first left the control alive.
      SendScroll(*n, TB_THUMBPOSITION, n->pos);
      if ((n = Live(keep))) SendScroll(*n, TB_ENDTRACK, n->pos);
    });
  }
  std::weak_ptr<Node> node;
  // Raised by SyncWidget while it sets the range and position, so that these are not sent to the
  // parent as the user's moves.
  int holding = 0;
};

class UpDownWidget : public QWidget {
 public:
  // Builds two arrow buttons that share the space equally. In the horizontal form the decreasing
  // arrow stands on the left, in the vertical form the increasing one on top.
  UpDownWidget(bool horizontal, QWidget* parent) : QWidget(parent) {
    QBoxLayout* layout = horizontal ? static_cast<QBoxLayout*>(new QHBoxLayout(this)) : new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    up_ = new QToolButton(this);
    down_ = new QToolButton(this);
    up_->setArrowType(horizontal ? Qt::RightArrow : Qt::UpArrow);
    down_->setArrowType(horizontal ? Qt::LeftArrow : Qt::DownArrow);
    // With auto-repeat a held arrow emits clicked again and again, and each click makes one step
    // through StepUpDown.
    up_->setAutoRepeat(true);
    down_->setAutoRepeat(true);
    for (QToolButton* b : {up_, down_}) b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    if (horizontal) {
      layout->addWidget(down_);
      layout->addWidget(up_);
    } else {
      layout->addWidget(up_);
      layout->addWidget(down_);
    }
    QObject::connect(up_, &QToolButton::clicked, this, [this] {
      if (Node* n = Live(node)) StepUpDown(*n, +1);
    });
    QObject::connect(down_, &QToolButton::clicked, this, [this] {
      if (Node* n = Live(node)) StepUpDown(*n, -1);
    });
  }
  std::weak_ptr<Node> node;

 private:
  QToolButton* up_;
  QToolButton* down_;
};

class TabWidget : public QWidget {
 public:
  explicit TabWidget(QWidget* parent) : QWidget(parent), bar(new QTabBar(this)) {
    bar->setExpanding(false);
    bar->setDrawBase(true);
    // QTabBar emits this for changes by code too, even when the first tab is added. Without the
    // holding check, refilling the tabs would overwrite tab_sel and send kSelChange.
    QObject::connect(bar, &QTabBar::currentChanged, this, [this](int index) {
      Node* n = Live(node);
      if (!n || holding) return;
      n->tab_sel = index;
      NotifyParent(*n, Notify::kSelChange);
    });
  }
  std::weak_ptr<Node> node;
  QTabBar* bar;
  int holding = 0;

 protected:
  void resizeEvent(QResizeEvent*) override { bar->setGeometry(0, 0, width(), bar->sizeHint().height()); }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const int top = bar->sizeHint().height();
    p.setPen(QC(GetSysColor(COLOR_3DSHADOW)));
    // The page frame starts on the bar's last row and ends on the widget's last: with a height of
    // 200 and a bar of 30 it runs from row 29 down to row 199.
    p.drawRect(0, top - 1, width() - 1, height() - top);
  }
};

class TreeWidget : public QTreeWidget {
 public:
  using QTreeWidget::QTreeWidget;
  std::weak_ptr<Node> node;
  // Maps the layer's handles to Qt's rows. The row pointers belong to Qt and die with clear(), so
  // BuildTree empties and refills the map together with the tree.
  std::map<TreeItem, QTreeWidgetItem*> items;
  int holding = 0;
  // Set while a rebuild is queued, so that many changes in a row lead to a single BuildTree.
  bool dirty = false;
};

// The widget of a dialog: shows its backing image and turns the mouse, wheel, close box and
// the layer's queued events into messages.
class DialogWidget : public QWidget {
 public:
  // Mouse tracking brings move events without a button held. The widget fills itself from its
  // image, so Qt need not clear it first, and Qt's context menu events are kept away so that the
  // right button arrives as plain mouse messages.
  DialogWidget(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    setContextMenuPolicy(Qt::PreventContextMenu);
    hold_.setSingleShot(true);
    QObject::connect(&hold_, &QTimer::timeout, this, [this] {
      // A touch screen has no right button: a finger held still asks for the context menu
      // as the right-button release does, where the finger is.
      if (DialogState* s = Live()) DialogMouse(*s, WM_RBUTTONUP, 0, {hold_at_.x(), hold_at_.y()});
    });
  }
  std::weak_ptr<Node> node;
  // Not owned. DestroyDialogWidget sets it to null, because the widget lives on until the event
  // loop deletes it and queued events may still arrive.
  DialogState* state = nullptr;

  // The gate for the event handlers here. It gives the state just while the node is alive and is
  // still the root of that state, so events for a closed dialog have no effect.
  DialogState* Live() {
    auto n = node.lock();
    return (n && n->alive && state && state->root == n) ? state : nullptr;
  }
  static bool InsideRoot(const Node* n, const DialogState& s) {
    // Follows the parent links upwards, so a control on a page inside the dialog counts as inside
    // too.
    for (; n; n = n->parent)
      if (n == s.root.get()) return true;
    return false;
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    if (DialogState* s = Live()) p.drawImage(QPoint(0, 0), gfx::ImageAccess::Pixels(s->image));
  }
  void Mouse(QMouseEvent* e, unsigned message) {
    DialogState* s = Live();
    if (!s) return;
    const QPoint pt = e->position().toPoint();
    // On a release, Qt's buttons() no longer contains the button let go, so the flags describe
    // what is still held.
    DialogMouse(*s, message, MouseFlags(e->buttons(), e->modifiers()), {pt.x(), pt.y()});
  }
  static unsigned Message(Qt::MouseButton b, unsigned left, unsigned right, unsigned middle) {
    // Buttons other than these three give 0, and the callers send nothing for them.
    return b == Qt::LeftButton ? left : b == Qt::RightButton ? right : b == Qt::MiddleButton ? middle : 0;
  }
  static bool FromTouch(const QMouseEvent* e) {
    return e->device() && e->device()->type() == QInputDevice::DeviceType::TouchScreen;
  }
  void mousePressEvent(QMouseEvent* e) override {
    hold_.stop();
    if (unsigned m = Message(e->button(), WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN)) Mouse(e, m);
    // The hold timer starts after the press was delivered, and just for a finger on a dialog that
    // is still alive, since the handler may have closed it. A release, a new press or a drag stops
    // it.
    if (e->button() == Qt::LeftButton && FromTouch(e) && Live()) {
      hold_at_ = e->position().toPoint();
      hold_.start(QGuiApplication::styleHints()->mousePressAndHoldInterval());
    }
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    hold_.stop();
    if (unsigned m = Message(e->button(), WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP)) Mouse(e, m);
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    if (unsigned m = Message(e->button(), WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK)) Mouse(e, m);
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    const QPoint at = e->position().toPoint();
    // Small movements of a resting finger are tolerated; once DragDetected reports a drag, the
    // hold no longer turns into a right click.
    if (hold_.isActive() && DragDetected({hold_at_.x(), hold_at_.y()}, {at.x(), at.y()})) hold_.stop();
    Mouse(e, WM_MOUSEMOVE);
  }
  void wheelEvent(QWheelEvent* e) override {
    DialogState* s = Live();
    if (!s) return;
    const QPoint pt = e->position().toPoint();
    // The vertical angle is passed on in Qt's units, where one notch of an ordinary wheel is 120.
    DialogWheel(*s, MouseFlags(e->buttons(), e->modifiers()), static_cast<short>(e->angleDelta().y()),
                {pt.x(), pt.y()});
  }
  void closeEvent(QCloseEvent* e) override {
    // Ignoring the event keeps Qt from closing the window by itself; DialogCloseBox decides what
    // happens.
    e->ignore();
    if (DialogState* s = Live()) DialogCloseBox(*s);
  }
  // Handles keys that reach the dialog's own widget. They are routed when the layer's focus lies
  // on this dialog or a page in it, or can be moved here because this is the active window;
  // otherwise the event is ignored and Qt offers it to the parent widget.
  void keyPressEvent(QKeyEvent* e) override {
    DialogState* s = Live();
    // Only a dialog that holds the focus itself (this one or a page inside it) routes keys
    // here; a control's keys came through its own hook already.
    auto focus = G().focus.lock();
    bool ours = false;
    if (s && focus && focus->is_dialog) {
      for (const Node* n = focus.get(); n; n = n->parent) ours = ours || n == s->root.get();
    }
    // The window the system made active owns the keyboard: a focus left in another
    // top-level window (the one that opened this) no longer takes its keys.
    if (!ours && s && !g_delivering_key && isWindow() && isActiveWindow() && !InsideRoot(focus.get(), *s)) {
      SetFocusTo(s->root);
      ours = G().focus.lock() == s->root;
    }
    if (!ours || g_delivering_key) {
      e->ignore();
      return;
    }
    const unsigned vk = VirtualKey(e->key());
    unsigned mods = (e->modifiers() & Qt::ShiftModifier) ? MK_SHIFT : 0u;
    if (e->modifiers() & Qt::ControlModifier) mods |= MK_CONTROL;
    if (e->modifiers() & Qt::AltModifier) mods |= kAltHeld;
    if (!vk || !RouteKey(vk, mods)) e->ignore();
  }
  void resizeEvent(QResizeEvent* e) override {
    DialogState* s = Live();
    if (!s || s->child) return;
    const QSize sz = e->size();
    // An equal size means that the image already fits, so there is nothing to do. Otherwise the
    // size was changed from outside, and the record's rectangle is brought up to date before
    // ClientSizeChanged runs.
    if (sz.width() != s->image.Width() || sz.height() != s->image.Height()) {
      s->root->rect = DialogScreenRect(*s);
      ClientSizeChanged(*s, sz.width(), sz.height());
    }
  }
  bool event(QEvent* e) override {
    // The layer's own events are taken here even when the dialog is gone; they are then dropped
    // without effect.
    if (e->type() == kPaintCycleEvent) {
      if (DialogState* s = Live()) RunPaintCycle(*s);
      return true;
    }
    if (e->type() == kTimerEvent) {
      if (DialogState* s = Live()) FireTimerEvent(*s, static_cast<TimerFired*>(e)->id);
      return true;
    }
    if (e->type() == kPostedEvent) {
      auto* pm = static_cast<PostedMessage*>(e);
      if (DialogState* s = Live()) DeliverPosted(*s, pm->message, pm->wparam, pm->lparam);
      return true;
    }
    return QWidget::event(e);
  }

 private:
  QTimer hold_;
  // Where the finger went down, in client pixels; both the drag test and the resulting
  // WM_RBUTTONUP use it.
  QPoint hold_at_;
};

// The cast relies on CreateDialogWidget being what fills a root's widget. The result is null
// before creation and after DestroyDialogWidget, which callers must allow for.
DialogWidget* WidgetOf(const DialogState& s) { return s.root ? static_cast<DialogWidget*>(s.root->widget) : nullptr; }

// The window that shows a top-level dialog whose client the screen cannot hold: the client
// keeps its size (its painting and hit areas are in its pixels) and scrolls inside. It takes
// over the dialog's frame, title, icon, modality and close box.
bool FitOnScreen(const DialogState& s, DialogWidget* w, std::optional<Point> at);

class ScrollHost : public QScrollArea {
 public:
  // The host and its bars refuse the focus, so it stays with the dialog's controls. The client is
  // not resizable by the area, which is what makes it scroll instead of shrink.
  ScrollHost(DialogWidget* dialog, QWidget* owner, Qt::WindowFlags flags) : QScrollArea(owner), dialog_(dialog) {
    setWindowFlags(flags);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    horizontalScrollBar()->setFocusPolicy(Qt::NoFocus);
    verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(false);
  }

 protected:
  void closeEvent(QCloseEvent* e) override {
    e->ignore();
    if (dialog_)
      if (DialogState* s = dialog_->Live()) DialogCloseBox(*s);
  }
  bool event(QEvent* e) override {
    // The base class handles the event first, so that Refit sees the window with its new layout.
    const bool done = QScrollArea::event(e);
    if (e->type() == QEvent::Move || e->type() == QEvent::Resize) Refit();
    return done;
  }

 private:
  // The window was fitted with a guess at its frame; once the window manager has framed it,
  // it is fitted again so that its frame and both its bars lie on the screen.
  void Refit() {
    const QSize margins = frameGeometry().size() - geometry().size();
    if (margins == framed_ || margins.isNull() || !isVisible() || !dialog_) return;
    // Stored before fitting, because FitOnScreen may resize or move this window and so lead back
    // here; the equal margins then end the second call.
    framed_ = margins;
    DialogState* s = dialog_->Live();
    if (s == nullptr || s->out_of_sight) return;
    const QPoint at = frameGeometry().topLeft();
    FitOnScreen(*s, dialog_, Point{at.x(), at.y()});
    s->root->rect = DialogScreenRect(*s);
  }

  QPointer<DialogWidget> dialog_;
  QSize framed_;
};

// The scroll host of a top-level dialog's widget; none while the screen holds it whole.
ScrollHost* HostOf(QWidget* w) {
  auto* host = w->isWindow() ? nullptr : dynamic_cast<ScrollHost*>(w->window());
  // A page inside a hosted dialog also has the host as its window. Comparing with widget() makes
  // sure that the host belongs to this very widget.
  return host != nullptr && host->widget() == w ? host : nullptr;
}

ScrollHost* Host(DialogWidget* w) {
  if (ScrollHost* h = HostOf(w)) return h;
  // Position, visibility and focus are read before setWidget, which reparents the widget and so
  // turns it from a window into a plain child, hiding it on the way.
  const QPoint at = w->pos();
  const bool visible = w->isVisible();
  QWidget* focus = QApplication::focusWidget();
  if (focus && !w->isAncestorOf(focus)) focus = nullptr;
  auto* host = new ScrollHost(w, w->parentWidget(), w->windowFlags());
  host->setWindowTitle(w->windowTitle());
  host->setWindowIcon(w->windowIcon());
  host->setWindowModality(w->windowModality());
  // Modality moves to the host, which is now the window; the client is an ordinary child from here
  // on.
  w->setWindowModality(Qt::NonModal);
  host->setWidget(w);
  w->setVisible(true);
  host->move(at);
  if (visible) host->show();
  // Reparenting took the focus from the control inside, so it is given back.
  if (focus) focus->setFocus(Qt::OtherFocusReason);
  return host;
}

// QRect::right() is the last pixel inside, while Rect holds the edge after it, so the edges are
// computed from the size: x 10 and width 100 give 110.
Rect R(const QRect& r) { return {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()}; }

bool OffscreenPlatform() {
  const QString p = QGuiApplication::platformName();
  return p == "offscreen" || p == "minimal";
}

// Qt reports equal rectangles until the window manager has added a frame. A window without any
// frame looks the same, and the stored margins are used for it.
bool QtKnowsFrame(const QWidget* top) { return top->frameGeometry() != top->geometry(); }

// The window manager's frame round a top-level window: Qt's while the window is framed, else
// the one last seen, so that a window hidden and shown again keeps its client where and as
// large as it was (a hidden window has no frame, and its client would take the frame's place).
Rect FrameMargins(const DialogState& s, const QWidget* top) {
  if (QtKnowsFrame(top)) {
    const QRect fg = top->frameGeometry(), g = top->geometry();
    // Widths of the frame on the four sides: a frame starting at (100, 100) round a client at
    // (104, 130) gives 4 on the left and 30 on top.
    s.frame_margins = {g.left() - fg.left(), g.top() - fg.top(), fg.right() - g.right(), fg.bottom() - g.bottom()};
  }
  return s.frame_margins;
}

QPoint FrameTopLeft(const DialogState& s, const QWidget* top) {
  if (QtKnowsFrame(top)) return top->frameGeometry().topLeft();
  // With no frame reported, the corner is worked out from the client's position and the last
  // margins seen.
  const Rect m = FrameMargins(s, top);
  return top->geometry().topLeft() - QPoint(m.left, m.top);
}

// Qt places a window whose frame it does not know by its client.
void MoveFrameTo(const DialogState& s, QWidget* top, QPoint at) {
  if (QtKnowsFrame(top)) {
    top->move(at);
    return;
  }
  const Rect m = FrameMargins(s, top);
  // Without a known frame, move() places the client, so the margins are added: a frame wanted at
  // (100, 100) with margins 4 and 30 moves the client to (104, 130).
  top->move(at + QPoint(m.left, m.top));
}

// Fits a top-level dialog to the available area of the screen it opens on (its owner's),
// placed at `at` (the frame's top-left) or centred on its owner. False when there is no
// screen to fit to (the offscreen platform, unless a test gives an area).
bool FitOnScreen(const DialogState& s, DialogWidget* w, std::optional<Point> at) {
  QWidget* top = w->window();
  QWidget* owner = top->parentWidget() ? top->parentWidget()->window() : nullptr;
  // An area set through SetScreenArea goes before the real screen, and lets fitting work on the
  // offscreen platform as well.
  std::optional<Rect> area = G().screen_area;
  const bool real = !area;
  if (real) {
    if (OffscreenPlatform()) return false;
    QScreen* screen = owner != nullptr && owner->screen() != nullptr ? owner->screen() : top->screen();
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return false;
    area = R(screen->availableGeometry());
  }
  const Rect margins = FrameMargins(s, top);
  FitRequest r;
  r.client = {w->width(), w->height()};
  r.frame = {margins.left + margins.right, margins.top + margins.bottom};
  // Before the window manager has framed it, allow for a title bar.
  if (real && r.frame == Size{} && !(top->windowFlags() & Qt::FramelessWindowHint)) r.frame.cy = 32;
  r.area = *area;
  // An owner shrunk away, hidden or minimised is no place to open over.
  if (owner != nullptr && owner->isVisible() && !owner->isMinimized() && owner->width() > 1 && owner->height() > 1)
    r.owner = R(owner->frameGeometry());
  r.at = at;
  // Dialogs with a sizing border are shrunk to the fitted size; the others keep their client size
  // and scroll.
  r.scrollable = !(s.root->style & WS_THICKFRAME);
  r.bar = top->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, top);
  const WindowFit fit = FitWindow(r);
  if (!r.scrollable) {
    if (fit.view.cx != w->width() || fit.view.cy != w->height()) w->resize(fit.view.cx, fit.view.cy);
  } else if (fit.scroll_x || fit.scroll_y || HostOf(w)) {
    ScrollHost* host = Host(w);
    // The fitted size includes the frame, while Qt sizes a window by its client, so the frame's
    // share is taken off, leaving at least 1 pixel.
    host->setFixedSize(std::max(1, fit.frame.Width() - r.frame.cx), std::max(1, fit.frame.Height() - r.frame.cy));
    top = host;
  }
  // A window already in place is not moved, which avoids another move event.
  if (FrameTopLeft(s, top) != QPoint(fit.frame.left, fit.frame.top))
    MoveFrameTo(s, top, QPoint(fit.frame.left, fit.frame.top));
  return true;
}

// Adds up the border widths in pixels that the styles ask for: WS_BORDER together with
// WS_EX_CLIENTEDGE gives 3.
int BorderOf(const Node& c) {
  int b = 0;
  if (c.style & WS_BORDER) b += 1;
  if (c.ex_style & WS_EX_CLIENTEDGE) b += 2;
  if (c.ex_style & WS_EX_STATICEDGE) b += 1;
  return b;
}

template <class W>
void Bind(W* w, const std::shared_ptr<Node>& n) {
  w->node = n;
}

}  // namespace

// Makes one step and tells the parent. With a range given as 0 to 100, +1 takes 50 to 51; given as
// 100 to 0, the same arrow takes 50 to 49, towards the end named last.
void StepUpDown(Node& n, int direction) {
  const int lo = std::min(n.lo, n.hi), hi = std::max(n.lo, n.hi);
  // The arrow pointing up (or right) moves towards the upper end of the range as given.
  int step = n.hi >= n.lo ? direction : -direction;
  int pos = n.pos + step;
  // Past the end, the position wraps or stays: on 0 to 100, a step up from 100 gives 0 with
  // UDS_WRAP and 100 without.
  if (pos > hi) pos = (n.style & UDS_WRAP) ? lo : hi;
  if (pos < lo) pos = (n.style & UDS_WRAP) ? hi : lo;
  n.pos = pos;
  // The buddy shows the new number before the parent hears of it, so a handler that reads the
  // buddy's text gets the current value.
  if ((n.style & UDS_SETBUDDYINT)) {
    if (auto b = n.buddy.lock(); b && b->alive) Handle(b.get()).SetWindowText(std::to_string(pos));
  }
  std::weak_ptr<Node> keep = n.weak_from_this();
  SendScroll(n, SB_THUMBPOSITION, pos);
  // The first handler may have destroyed the control, so the closing message needs a fresh lookup.
  if (Node* m = Live(keep)) SendScroll(*m, SB_ENDSCROLL, pos);
}

void EnsureQt() { gfx::EnsureGuiApplication(); }

void QuitQt(int code) {
  if (QCoreApplication::instance()) QCoreApplication::exit(code);
}

// Creates the Qt window or child page for a dialog and ties it to the record. Controls come later
// through CreateControlWidget, which uses this widget as their parent.
void CreateDialogWidget(DialogState& s, QWidget*) {
  Node& root = *s.root;
  DialogWidget* w = nullptr;
  if (s.child) {
    DialogState* ps = StateOfNode(root.parent);
    w = new DialogWidget(ps ? WidgetOf(*ps) : nullptr, Qt::Widget);
    w->setGeometry(root.rect.left, root.rect.top, root.rect.Width(), root.rect.Height());
    // Hidden explicitly: Qt shows a child never hidden with its parent, and the page must
    // appear only when it is shown itself.
    w->setVisible(false);
  } else {
    QWidget* owner_widget = nullptr;
    if (auto owner = s.owner.lock()) owner_widget = owner->widget;
    // CustomizeWindowHint switches off Qt's default decorations, so the title bar, menu and
    // buttons appear just where the styles ask for them.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
    if (root.style & WS_CAPTION) flags |= Qt::WindowTitleHint;
    if (root.style & WS_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (root.style & WS_MINIMIZEBOX && root.style & WS_SYSMENU && !(root.style & WS_CHILD))
      flags |= Qt::WindowMinimizeButtonHint;
    if (!(root.style & WS_CAPTION)) flags |= Qt::FramelessWindowHint;
    if (root.ex_style & WS_EX_TOPMOST) flags |= Qt::WindowStaysOnTopHint;
    w = new DialogWidget(owner_widget, flags);
    w->resize(std::max(1, root.rect.Width()), std::max(1, root.rect.Height()));
    // Without a sizing border the user must not be able to resize the window, so its minimum and
    // maximum are both set to this size.
    if (!(root.style & WS_THICKFRAME)) w->setFixedSize(std::max(1, root.rect.Width()), std::max(1, root.rect.Height()));
  }
  w->node = s.root;
  w->state = &s;
  w->setFont(gfx::RealizeFont(DialogFont(s), 1.0, 1.0));
  // Must come before SetDialogTitle, which finds the widget through the root and does nothing
  // without it.
  root.widget = w;
  SetDialogTitle(s);
}

// Cuts the links between records and widgets before the widgets go. The controls' widgets are
// children of the dialog's widget and are deleted with it, so their pointers are cleared here.
void DestroyDialogWidget(DialogState& s) {
  DialogWidget* w = WidgetOf(s);
  if (!s.root) return;
  for (auto& c : s.root->controls) c->widget = nullptr;
  s.root->widget = nullptr;
  if (w) {
    w->state = nullptr;
    if (ScrollHost* host = HostOf(w)) {
      host->hide();
      host->deleteLater();  // and the dialog's widget with it
      return;
    }
    w->hide();
    // Deletion waits for the event loop, because the dialog may be closing from inside one of this
    // widget's own event handlers.
    w->deleteLater();
  }
}

// Creates the Qt widget for one control, connects the user's actions to the record and the
// parent's notifications, and applies the record's state. Focusable controls name a focus_widget,
// which receives the key and focus hook.
void CreateControlWidget(DialogState& s, Node& c) {
  DialogWidget* parent = WidgetOf(s);
  if (!parent) return;
  auto n = c.shared_from_this();
  QWidget* w = nullptr;
  QWidget* focus_widget = nullptr;
  switch (c.kind) {
    case ControlKind::kStatic:
    case ControlKind::kFrame:
    case ControlKind::kRect:
    case ControlKind::kPicture:
    case ControlKind::kGroupBox:
      return;  // drawn into the dialog's image
    case ControlKind::kButton:
    case ControlKind::kDefButton: {
      auto* b = new PushButton(Q(c.text), parent);
      Bind(b, n);
      b->setAutoDefault(false);
      b->setDefault(c.kind == ControlKind::kDefButton);
      QObject::connect(b, &QAbstractButton::clicked, b, [b] {
        if (Node* m = Live(b->node)) DialogClicked(*m);
      });
      w = focus_widget = b;
      break;
    }
    case ControlKind::kOwnerDrawButton: {
      auto* b = new OwnerDrawButton(parent);
      Bind(b, n);
      QObject::connect(b, &QAbstractButton::clicked, b, [b] {
        if (Node* m = Live(b->node)) DialogClicked(*m);
      });
      QObject::connect(b, &QAbstractButton::pressed, b, [b] {
        if (Node* m = Live(b->node)) {
          // The layer paints owner-drawn buttons, so pressing just records the new state and asks
          // for a repaint; released does the reverse.
          m->pushed = true;
          m->draw_action = ODA_SELECT;
          RequestControlPaint(*m);
        }
      });
      QObject::connect(b, &QAbstractButton::released, b, [b] {
        if (Node* m = Live(b->node)) {
          m->pushed = false;
          m->draw_action = ODA_SELECT;
          RequestControlPaint(*m);
        }
      });
      w = focus_widget = b;
      break;
    }
    case ControlKind::kCheckBox:
    case ControlKind::kAutoCheckBox: {
      auto* b = new CheckBox(Q(c.text), parent);
      Bind(b, n);
      const unsigned type = c.style & BS_TYPEMASK;
      b->setTristate(type == BS_3STATE || type == BS_AUTO3STATE);
      QObject::connect(b, &QAbstractButton::clicked, b, [b] {
        if (Node* m = Live(b->node)) DialogClicked(*m);
      });
      w = focus_widget = b;
      break;
    }
    case ControlKind::kRadio:
    case ControlKind::kAutoRadio: {
      auto* b = new RadioButton(Q(c.text), parent);
      Bind(b, n);
      // Qt would otherwise uncheck the other radio buttons under the same parent by itself, across
      // the whole dialog; the layer sets the checks.
      b->setAutoExclusive(false);
      QObject::connect(b, &QAbstractButton::clicked, b, [b] {
        if (Node* m = Live(b->node)) DialogClicked(*m);
      });
      w = focus_widget = b;
      break;
    }
    case ControlKind::kEdit: {
      if (c.style & ES_MULTILINE) {
        auto* e = new TextEdit(parent);
        e->setPlainText(Q(c.text));
        e->setFrameShape((c.style & WS_BORDER) || (c.ex_style & WS_EX_CLIENTEDGE) ? QFrame::StyledPanel
                                                                                  : QFrame::NoFrame);
        e->setReadOnly(c.style & ES_READONLY);
        e->setLineWrapMode((c.style & ES_AUTOHSCROLL) ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
        std::weak_ptr<Node> weak = n;
        // textChanged also fires when code sets the text. SyncWidget blocks the widget's signals
        // while it does so, which leaves the user's changes to be reported here.
        QObject::connect(e, &QPlainTextEdit::textChanged, e, [weak, e] {
          Node* m = Live(weak);
          if (!m || e->signalsBlocked()) return;
          m->text = S(e->toPlainText());
          NotifyParent(*m, Notify::kChange);
        });
        w = focus_widget = e;
      } else {
        auto* e = new LineEdit(Q(c.text), parent);
        e->setFrame((c.style & WS_BORDER) || (c.ex_style & WS_EX_CLIENTEDGE));
        e->setReadOnly(c.style & ES_READONLY);
        if (c.style & ES_PASSWORD) e->setEchoMode(QLineEdit::Password);
        if (c.style & ES_NUMBER) e->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), e));
        const unsigned align = c.style & 0x3;
        e->setAlignment(align == ES_CENTER ? Qt::AlignHCenter : align == ES_RIGHT ? Qt::AlignRight : Qt::AlignLeft);
        std::weak_ptr<Node> weak = n;
        // Qt sends textEdited for the user's input and not for setText, so no signal check is
        // needed here.
        QObject::connect(e, &QLineEdit::textEdited, e, [weak](const QString& t) {
          Node* m = Live(weak);
          if (!m) return;
          QString v = t;
          if (m->style & ES_UPPERCASE) v = v.toUpper();
          if (m->style & ES_LOWERCASE) v = v.toLower();
          m->text = S(v);
          NotifyParent(*m, Notify::kChange);
        });
        w = focus_widget = e;
      }
      break;
    }
    case ControlKind::kComboBox: {
      auto* cb = new ComboBox(parent);
      Bind(cb, n);
      const unsigned type = c.style & 0x3;
      cb->setEditable(type == CBS_DROPDOWN || type == CBS_SIMPLE);
      cb->setInsertPolicy(QComboBox::NoInsert);
      // The control's height covers the dropped list too, counted at 16 pixels a row with at least
      // 3 rows: a height of 100 allows 6.
      cb->setMaxVisibleItems(std::max(3, c.rect.Height() / 16));
      QObject::connect(cb, qOverload<int>(&QComboBox::activated), cb, [cb](int index) {
        Node* m = Live(cb->node);
        // Picking the current item again changes nothing and sends nothing.
        if (!m || index == m->cur_sel) return;
        m->cur_sel = index;
        if (index >= 0 && index < static_cast<int>(m->items.size()) && (m->style & 0x3) != CBS_DROPDOWNLIST) {
          // The record's text is set before the notification, so a handler reading the combo box's
          // text finds the chosen item.
          m->text = m->items[static_cast<std::size_t>(index)].text;
        }
        std::weak_ptr<Node> keep = cb->node;
        NotifyParent(*m, Notify::kSelChange);
        if ((m = Live(keep))) NotifyParent(*m, Notify::kSelEndOk);
      });
      if (cb->lineEdit()) {
        std::weak_ptr<Node> weak = n;
        QObject::connect(cb->lineEdit(), &QLineEdit::textEdited, cb, [weak](const QString& t) {
          Node* m = Live(weak);
          if (!m) return;
          m->text = S(t);
          NotifyParent(*m, Notify::kEditChange);
        });
        // In an editable combo box the inner edit gets the keyboard, so the hook must sit there.
        focus_widget = cb->lineEdit();
      } else {
        focus_widget = cb;
      }
      w = cb;
      // the list's height comes from the template; the field keeps Qt's height
      break;
    }
    case ControlKind::kListBox: {
      auto* lw = new ListWidget(parent);
      if (c.style & LBS_MULTIPLESEL)
        lw->setSelectionMode(QAbstractItemView::MultiSelection);
      else if (c.style & LBS_EXTENDEDSEL)
        lw->setSelectionMode(QAbstractItemView::ExtendedSelection);
      else if (c.style & LBS_NOSEL)
        lw->setSelectionMode(QAbstractItemView::NoSelection);
      else
        lw->setSelectionMode(QAbstractItemView::SingleSelection);
      std::weak_ptr<Node> weak = n;
      QObject::connect(lw, &QListWidget::itemSelectionChanged, lw, [weak, lw] {
        Node* m = Live(weak);
        if (!m || lw->signalsBlocked()) return;
        const bool multi = (m->style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
        // Bounded by both counts, because the widget and the record can briefly differ in length.
        for (int i = 0; i < lw->count() && i < static_cast<int>(m->items.size()); ++i) {
          m->items[static_cast<std::size_t>(i)].selected = lw->item(i)->isSelected();
        }
        m->cur_sel = lw->currentRow();
        if (!multi) {
          const auto sel = lw->selectedItems();
          // A single-selection list reports the selected row, or -1 when nothing is selected; with
          // multiple selection the current row is kept, selected or not.
          m->cur_sel = sel.empty() ? -1 : lw->row(sel.front());
        }
        NotifyParent(*m, Notify::kSelChange);
      });
      QObject::connect(lw, &QListWidget::itemDoubleClicked, lw, [weak](QListWidgetItem*) {
        if (Node* m = Live(weak)) NotifyParent(*m, Notify::kDoubleClicked);
      });
      w = focus_widget = lw;
      break;
    }
    case ControlKind::kScrollBar: {
      auto* sb = new ScrollBar((c.style & SBS_VERT) ? Qt::Vertical : Qt::Horizontal, parent);
      Bind(sb, n);
      w = sb;
      break;
    }
    case ControlKind::kSlider: {
      auto* sl = new Slider((c.style & TBS_VERT) ? Qt::Vertical : Qt::Horizontal, parent);
      Bind(sl, n);
      if (c.style & TBS_AUTOTICKS) sl->setTickPosition(QSlider::TicksBelow);
      w = focus_widget = sl;
      break;
    }
    case ControlKind::kUpDown: {
      auto* ud = new UpDownWidget((c.style & UDS_HORZ) != 0, parent);
      Bind(ud, n);
      w = ud;
      break;
    }
    case ControlKind::kProgress: {
      auto* pb = new QProgressBar(parent);
      pb->setTextVisible(false);
      if (c.style & PBS_VERTICAL) pb->setOrientation(Qt::Vertical);
      w = pb;
      break;
    }
    case ControlKind::kTab: {
      auto* tw = new TabWidget(parent);
      Bind(tw, n);
      w = tw;
      focus_widget = tw->bar;
      break;
    }
    case ControlKind::kTree: {
      auto* tr = new TreeWidget(parent);
      Bind(tr, n);
      tr->setHeaderHidden(true);
      tr->setRootIsDecorated((c.style & TVS_LINESATROOT) != 0 || (c.style & TVS_HASBUTTONS) != 0);
      QObject::connect(tr, &QTreeWidget::currentItemChanged, tr, [tr](QTreeWidgetItem* item, QTreeWidgetItem*) {
        Node* m = Live(tr->node);
        if (!m || tr->holding) return;
        TreeItem h = 0;
        // Qt hands over a row, the record wants a handle, so the map is searched by value. No row,
        // or one not in the map, gives 0.
        for (const auto& [handle, it] : tr->items) {
          if (it == item) h = handle;
        }
        m->tree_sel = h;
        NotifyParent(*m, Notify::kSelChange);
      });
      QObject::connect(tr, &QTreeWidget::itemDoubleClicked, tr, [tr](QTreeWidgetItem*, int) {
        if (Node* m = Live(tr->node)) NotifyParent(*m, Notify::kDoubleClicked);
      });
      w = focus_widget = tr;
      break;
    }
  }
  if (!w) return;
  // Must be set before the SyncWidget calls below, which do nothing for a control without a
  // widget.
  c.widget = w;
  if (focus_widget) {
    focus_widget->setFocusPolicy(Qt::StrongFocus);
    Hook(focus_widget, n);
  } else {
    w->setFocusPolicy(Qt::NoFocus);
  }
  w->setFont(gfx::RealizeFont(FontOf(c), 1.0, 1.0));
  SyncWidget(c, Sync::kGeometry);
  SyncWidget(c, Sync::kEnabled);
  SyncWidget(c, Sync::kScroll);
  SyncWidget(c, Sync::kRange);
  // Shown last, once place, state and range are right.
  w->setVisible(c.visible);
}

namespace {

QListWidget* ListOf(Node& c) { return dynamic_cast<QListWidget*>(c.widget); }
QComboBox* ComboOf(Node& c) { return dynamic_cast<QComboBox*>(c.widget); }

void FillList(Node& c) {
  if (auto* lw = ListOf(c)) {
    QSignalBlocker block(lw);
    lw->clear();
    for (const auto& it : c.items) lw->addItem(Q(it.text));
  } else if (auto* cb = ComboOf(c)) {
    QSignalBlocker block(cb);
    // Clearing and refilling would change the edit's text, which need not match any item, so it is
    // kept and put back.
    const QString edit = cb->isEditable() ? cb->currentText() : QString();
    cb->clear();
    for (const auto& it : c.items) cb->addItem(Q(it.text));
    if (cb->isEditable()) cb->setEditText(edit);
  }
}

void SyncSelectionOf(Node& c) {
  if (auto* lw = ListOf(c)) {
    QSignalBlocker block(lw);
    const bool multi = (c.style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
    for (int i = 0; i < lw->count() && i < static_cast<int>(c.items.size()); ++i) {
      const bool sel = multi ? c.items[static_cast<std::size_t>(i)].selected : i == c.cur_sel;
      lw->item(i)->setSelected(sel);
    }
    if (c.cur_sel >= 0 && c.cur_sel < lw->count()) {
      // NoUpdate moves the current row without touching the selection just set; the default would
      // select the row and clear others.
      lw->setCurrentRow(c.cur_sel, QItemSelectionModel::NoUpdate);
      lw->scrollToItem(lw->item(c.cur_sel));
    }
  } else if (auto* cb = ComboOf(c)) {
    QSignalBlocker block(cb);
    cb->setCurrentIndex(c.cur_sel);
    // Must follow setCurrentIndex, which writes the item's text into the edit.
    if (cb->isEditable()) cb->setEditText(Q(c.text));
  }
}

// Rebuilds the whole Qt tree from the record. holding stays up throughout, since clearing and
// setting the current item emit signals that would otherwise overwrite tree_sel.
void BuildTree(Node& c) {
  auto* tr = dynamic_cast<TreeWidget*>(c.widget);
  if (!tr) return;
  ++tr->holding;
  tr->clear();
  tr->items.clear();
  std::function<void(TreeItem, QTreeWidgetItem*)> add = [&](TreeItem h, QTreeWidgetItem* parent) {
    // A handle without an entry is skipped together with whatever lies below it.
    auto it = c.tree.find(h);
    if (it == c.tree.end()) return;
    auto* qi = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tr);
    qi->setText(0, Q(it->second.text));
    const int img = it->second.image;
    if (img >= 0 && img < static_cast<int>(c.tree_images.size()) &&
        !c.tree_images[static_cast<std::size_t>(img)].IsNull()) {
      qi->setIcon(0, QIcon(QPixmap::fromImage(gfx::ImageAccess::Pixels(c.tree_images[static_cast<std::size_t>(img)]))));
    }
    tr->items[h] = qi;
    for (TreeItem child : it->second.children) add(child, qi);
    qi->setExpanded(it->second.expanded);
  };
  for (TreeItem r : c.tree_roots) add(r, nullptr);
  // tree_sel may name an item that no longer exists; the tree then gets no current row from here.
  if (auto it = tr->items.find(c.tree_sel); it != tr->items.end()) tr->setCurrentItem(it->second);
  --tr->holding;
}

}  // namespace

// Expects the item to be in the record already, since its text is read from there. Inserting one
// row spares refilling the whole list.
void SyncListInsert(Node& c, int index) {
  if (index < 0 || index >= static_cast<int>(c.items.size())) return;
  const QString t = Q(c.items[static_cast<std::size_t>(index)].text);
  if (auto* lw = ListOf(c)) {
    QSignalBlocker block(lw);
    lw->insertItem(index, t);
  } else if (auto* cb = ComboOf(c)) {
    QSignalBlocker block(cb);
    const QString edit = cb->isEditable() ? cb->currentText() : QString();
    cb->insertItem(index, t);
    // Qt may change the current index on an insertion, so the record's is set again.
    cb->setCurrentIndex(c.cur_sel);
    if (cb->isEditable()) cb->setEditText(edit);
  }
}

void SyncListDelete(Node& c, int index) {
  if (auto* lw = ListOf(c)) {
    QSignalBlocker block(lw);
    // takeItem hands the row over to the caller, so it must be deleted here; for an index out of
    // range it returns null, which delete accepts.
    delete lw->takeItem(index);
  } else if (auto* cb = ComboOf(c)) {
    QSignalBlocker block(cb);
    cb->removeItem(index);
    cb->setCurrentIndex(c.cur_sel);
  }
}

namespace {
// A push button's caption as it fits the button: a multi-line button breaks it between words,
// and a caption still too large (our faces run wider than the ones the layouts were drawn
// for) takes a smaller size of the same face, down to two thirds, rather than losing its ends.
void FitButtonCaption(Node& c, QPushButton& b) {
  const QFont base = gfx::RealizeFont(FontOf(c), 1.0, 1.0);
  QStyleOptionButton opt;
  opt.initFrom(&b);
  const QRect contents = b.style()->subElementRect(QStyle::SE_PushButtonContents, &opt, &b);
  // Four pixels of the contents width are kept free for the caption's sides.
  const int width = contents.width() - 4, height = contents.height();
  const QString text = Q(c.text);
  const bool multiline = (c.style & BS_MULTILINE) != 0;
  QString shown = text;
  QFont font = base;
  // A font may be given in points, with a pixel size of -1; QFontInfo then tells the size really
  // used.
  const int start = base.pixelSize() > 0 ? base.pixelSize() : QFontInfo(base).pixelSize();
  // Tries smaller and smaller sizes down to half the starting one, so 12 tries 12 to 6. If none
  // fits, the last one tried remains. A button without width keeps its base font and text.
  for (int px = start; px >= start / 2 && width > 0; --px) {
    font = base;
    if (base.pixelSize() > 0 || px != start) font.setPixelSize(px);
    const QFontMetrics fm(font);
    if (!multiline) {
      shown = text;
      if (fm.horizontalAdvance(text) <= width) break;
      continue;
    }
    QStringList lines;
    QString line;
    bool word_too_long = false;
    for (const QString& word : text.split(' ', Qt::SkipEmptyParts)) {
      const QString joined = line.isEmpty() ? word : line + ' ' + word;
      // Words fill a line for as long as they fit. With a width of 60, where "Save all" measures
      // 42 and "Save all files" 66, the lines become "Save all" and "files".
      if (line.isEmpty() || fm.horizontalAdvance(joined) <= width) {
        line = joined;
      } else {
        lines << line;
        line = word;
      }
      word_too_long = word_too_long || fm.horizontalAdvance(word) > width;
    }
    if (!line.isEmpty()) lines << line;
    shown = lines.join('\n');
    // A size is accepted when no single word is wider than the button and all lines fit its
    // height.
    if (!word_too_long && lines.size() * fm.lineSpacing() <= height) break;
  }
  // Font and text are set only when they differ, which avoids needless layout and repaint work.
  if (b.font() != font) b.setFont(font);
  if (b.text() != shown) b.setText(shown);
}
}  // namespace

// Copies one aspect of the record to the widget, never the other way. Where Qt would signal the
// change, signals are blocked or holding is raised, so handlers do not take the layer's own change
// for the user's. Controls without a widget are skipped.
void SyncWidget(Node& c, Sync what) {
  QWidget* w = c.widget;
  if (!w) return;
  switch (what) {
    case Sync::kText:
      if (auto* e = dynamic_cast<QLineEdit*>(w)) {
        QSignalBlocker block(e);
        e->setText(Q(c.text));
      } else if (auto* t = dynamic_cast<QPlainTextEdit*>(w)) {
        QSignalBlocker block(t);
        t->setPlainText(Q(c.text));
      } else if (auto* cb = ComboOf(c)) {
        QSignalBlocker block(cb);
        if (cb->isEditable()) cb->setEditText(Q(c.text));
      } else if (auto* pb = dynamic_cast<QPushButton*>(w)) {
        FitButtonCaption(c, *pb);
        pb->update();
      } else if (auto* b = dynamic_cast<QAbstractButton*>(w)) {
        b->setText(Q(c.text));
        b->update();
      }
      break;
    case Sync::kEnabled:
      w->setEnabled(c.enabled);
      break;
    case Sync::kVisible:
      w->setVisible(c.visible);
      break;
    case Sync::kGeometry: {
      const int b = (c.kind == ControlKind::kOwnerDrawButton) ? BorderOf(c) : 0;
      // The border lies outside the widget: a width of 100 with a border of 2 leaves 96 for the
      // button.
      w->setGeometry(c.rect.left + b, c.rect.top + b, std::max(0, c.rect.Width() - 2 * b),
                     std::max(0, c.rect.Height() - 2 * b));
      if (auto* cb = ComboOf(c)) {
        // The template gives the height with the list dropped; the field is one line.
        const int field = std::min(c.rect.Height(), std::max(cb->sizeHint().height(), 20));
        w->setGeometry(c.rect.left, c.rect.top, c.rect.Width(), field);
      }
      if (auto* pb = dynamic_cast<QPushButton*>(w)) FitButtonCaption(c, *pb);
      break;
    }
    case Sync::kFont:
      w->setFont(gfx::RealizeFont(FontOf(c), 1.0, 1.0));
      if (auto* pb = dynamic_cast<QPushButton*>(w)) FitButtonCaption(c, *pb);
      break;
    case Sync::kCheck:
      if (auto* b = dynamic_cast<QCheckBox*>(w)) {
        b->setCheckState(c.check == BST_CHECKED         ? Qt::Checked
                         : c.check == BST_INDETERMINATE ? Qt::PartiallyChecked
                                                        : Qt::Unchecked);
      } else if (auto* r = dynamic_cast<QAbstractButton*>(w)) {
        r->setChecked(c.check == BST_CHECKED);
      }
      break;
    case Sync::kItems:
      FillList(c);
      SyncSelectionOf(c);
      break;
    case Sync::kSelection:
      SyncSelectionOf(c);
      break;
    case Sync::kScroll:
      if (auto* sb = dynamic_cast<ScrollBar*>(w)) {
        ++sb->holding;
        const int page = c.scroll.page;
        // The record's max counts the last unit, Qt's the last start of a page: for 0 to 99 with a
        // page of 10 the thumb stops at 90, where the page covers 90 to 99.
        const int limit = std::max(c.scroll.min, c.scroll.max - std::max(page - 1, 0));
        sb->setRange(c.scroll.min, limit);
        sb->setPageStep(std::max(1, page));
        sb->setSingleStep(1);
        sb->setSliderPosition(c.scroll.pos);
        sb->setValue(c.scroll.pos);
        --sb->holding;
        sb->setEnabled(c.enabled && c.scroll.disabled_arrows != ESB_DISABLE_BOTH);
      }
      break;
    case Sync::kRange:
      if (auto* pb = dynamic_cast<QProgressBar*>(w)) {
        pb->setRange(std::min(c.lo, c.hi), std::max(c.lo, c.hi));
        pb->setValue(c.pos);
      } else if (auto* sl = dynamic_cast<Slider*>(w)) {
        ++sl->holding;
        sl->setRange(c.lo, c.hi);
        if (c.page_size > 0) sl->setPageStep(c.page_size);
        sl->setSingleStep(std::max(1, c.line_size));
        sl->setValue(c.pos);
        --sl->holding;
      }
      break;
    case Sync::kTabs:
      if (auto* tw = dynamic_cast<TabWidget*>(w)) {
        ++tw->holding;
        while (tw->bar->count() > 0) tw->bar->removeTab(0);
        for (const auto& t : c.tabs) tw->bar->addTab(Q(t));
        tw->bar->setCurrentIndex(c.tab_sel);
        tw->bar->setGeometry(0, 0, tw->width(), tw->bar->sizeHint().height());
        --tw->holding;
      }
      break;
    case Sync::kTree:
      // The rebuild is queued, so adding a hundred items costs one BuildTree. dirty is cleared
      // first inside the queued call, so a later change can queue another; Qt drops the call if
      // the tree widget is deleted before it runs.
      if (auto* tr = dynamic_cast<TreeWidget*>(w); tr && !tr->dirty) {
        tr->dirty = true;
        QMetaObject::invokeMethod(
            tr,
            [tr] {
              tr->dirty = false;
              if (Node* m = Live(tr->node)) BuildTree(*m);
            },
            Qt::QueuedConnection);
      }
      break;
    case Sync::kBitmap:
      if (auto* b = dynamic_cast<QPushButton*>(w)) {
        if (!c.bitmap.IsNull()) {
          const QPixmap pm = QPixmap::fromImage(gfx::ImageAccess::Pixels(c.bitmap));
          b->setIcon(QIcon(pm));
          b->setIconSize(pm.size());
        }
      }
      break;
    case Sync::kReadOnly:
      if (auto* e = dynamic_cast<QLineEdit*>(w))
        e->setReadOnly(c.style & ES_READONLY);
      else if (auto* t = dynamic_cast<QPlainTextEdit*>(w))
        t->setReadOnly(c.style & ES_READONLY);
      break;
    case Sync::kLimit:
      if (auto* e = dynamic_cast<QLineEdit*>(w))
        e->setMaxLength(c.limit_text > 0 ? c.limit_text : 32767);
      else if (auto* cb = ComboOf(c); cb && cb->lineEdit())
        cb->lineEdit()->setMaxLength(c.limit_text > 0 ? c.limit_text : 32767);
      break;
    case Sync::kRepaint:
      w->update();
      break;
    case Sync::kDropDown:
      if (auto* cb = ComboOf(c)) {
        if (c.dropped)
          cb->showPopup();
        else
          cb->hidePopup();
      }
      break;
  }
}

// Carries the layer's focus over to Qt. The widget that really takes keys may be an inner one,
// such as a combo box's edit or the tab bar.
void FocusQtWidget(Node& n) {
  QWidget* w = n.widget;
  if (!w) return;
  if (auto* cb = dynamic_cast<QComboBox*>(w); cb && cb->lineEdit()) w = cb->lineEdit();
  if (auto* tw = dynamic_cast<TabWidget*>(w)) w = tw->bar;
  if (n.is_dialog || w->focusPolicy() == Qt::NoFocus) {
    // With the focus on the dialog itself or on something that takes none, there is no control to
    // ring.
    if (g_focus_ring) g_focus_ring->Drop();
    return;
  }
  // Tells ControlHook that this focus change comes from the layer. The hook then skips the ring as
  // well, so FocusMoved is called below.
  ++G().moving_qt_focus;
  // Qt's styles draw a focus frame only after a keyboard focus change.
  if (G().keyboard_focus) w->window()->setAttribute(Qt::WA_KeyboardFocusChange);
  const Qt::FocusReason reason = G().keyboard_focus ? Qt::TabFocusReason : Qt::OtherFocusReason;
  w->setFocus(reason);
  --G().moving_qt_focus;
  FocusMoved(w, reason);
  // In a window that scrolls its client, the focused control is scrolled into view; not one
  // focused by a press, which would slide from under the pointer before the release.
  if (auto* host = dynamic_cast<ScrollHost*>(w->window()); host && QGuiApplication::mouseButtons() == Qt::NoButton)
    host->ensureWidgetVisible(w);
}

void ShowDialogWidget(DialogState& s, bool show) {
  DialogWidget* w = WidgetOf(s);
  if (!w) return;
  if (s.child) {
    w->setVisible(show);
    return;
  }
  if (show) {
    // A modal dialog disables its owner; one without an owner (the program's main window)
    // disables nothing, so the print frame and the modeless windows stay usable beside it.
    QWidget* top = w->window();
    top->setWindowModality(s.modal && top->parentWidget() ? Qt::WindowModal : Qt::NonModal);
    // Fitted before it is shown: a shown window's new size is only known once the window
    // manager has answered.
    const bool centre = !s.positioned && !s.was_shown;
    const QPoint at = FrameTopLeft(s, top);
    // When there is no screen to fit to, the dialog is centred by hand over its owner or, lacking
    // one, the primary screen. A dialog that already has a position stays there.
    if (!FitOnScreen(s, w, centre ? std::nullopt : std::optional<Point>(Point{at.x(), at.y()})) && centre) {
      QRect over;
      if (top->parentWidget())
        over = top->parentWidget()->window()->frameGeometry();
      else if (QScreen* sc = QGuiApplication::primaryScreen())
        over = sc->availableGeometry();
      const QSize sz = top->size();
      top->move(over.center().x() - sz.width() / 2, over.center().y() - sz.height() / 2);
    }
  }
  // Looked up again, because fitting may have put the dialog into a scroll host, which is then the
  // window.
  QWidget* top = w->window();
  FrameMargins(s, top);  // before a hidden window loses its frame
  top->setVisible(show && !s.out_of_sight);
  if (show) {
    // Fitted again with the frame, where showing made it known.
    const QPoint at = FrameTopLeft(s, top);
    FitOnScreen(s, w, Point{at.x(), at.y()});
    top = w->window();
    if (!OffscreenPlatform()) top->raise();
    // The record's rectangle is taken from the window last, after both fittings have settled its
    // place.
    s.root->rect = DialogScreenRect(s);
  }
}

void ActivateDialogWidget(DialogState& s) {
  DialogWidget* w = WidgetOf(s);
  // The offscreen platform has no window manager to activate anything.
  if (!w || OffscreenPlatform()) return;
  QWidget* top = w->window();
  top->raise();
  top->activateWindow();
}

void EnableDialogWidget(DialogState& s, bool enable) {
  if (DialogWidget* w = WidgetOf(s)) w->setEnabled(enable);
}

void MoveDialogWidget(DialogState& s, const Rect& r) {
  DialogWidget* w = WidgetOf(s);
  if (!w) return;
  if (s.child) {
    // A page is placed in its parent's client pixels, without a frame or fitting to the screen.
    w->setGeometry(r.left, r.top, std::max(0, r.Width()), std::max(0, r.Height()));
    return;
  }
  // From now on ShowDialogWidget leaves the position alone instead of centring.
  s.positioned = true;
  // A window made empty is out of sight, frame and title bar too, until it is given a size again.
  const bool was_out = s.out_of_sight;
  s.out_of_sight = r.Width() <= 0 || r.Height() <= 0;
  QWidget* top = w->window();
  // Read before the window is hidden, while Qt still knows its frame.
  const Rect m = FrameMargins(s, top);
  if (s.out_of_sight && !was_out) top->hide();
  // The rectangle is the outer one, so the frame is taken off: a width of 300 with 4 pixels on
  // either side gives a client of 292. An empty rectangle still gives 1 by 1.
  const int cw = std::max(1, r.Width() - m.left - m.right), ch = std::max(1, r.Height() - m.top - m.bottom);
  // A fixed-size widget ignores a plain resize, as its minimum and maximum equal its old size.
  if (HostOf(w) || !(s.root->style & WS_THICKFRAME))
    w->setFixedSize(cw, ch);
  else
    w->resize(cw, ch);
  // One coming back is sized and placed before it shows, so that it shows where it was.
  const bool back = !s.out_of_sight && was_out && s.root->visible;
  // A shown window stays within the screen; a hidden one is fitted when it shows.
  top = w->window();
  if (!back && !s.out_of_sight && (top->isVisible() || HostOf(w)) && FitOnScreen(s, w, Point{r.left, r.top})) return;
  MoveFrameTo(s, top, QPoint(r.left, r.top));
  if (back) {
    top->show();
    FitOnScreen(s, w, Point{r.left, r.top});
  }
}

Rect DialogScreenRect(const DialogState& s) {
  DialogWidget* w = WidgetOf(s);
  if (!w) return {};
  if (s.child) {
    const QPoint p = w->mapToGlobal(QPoint(0, 0));
    return {p.x(), p.y(), p.x() + w->width(), p.y() + w->height()};
  }
  const QWidget* top = w->window();
  const Rect m = FrameMargins(s, top);
  const QPoint at = FrameTopLeft(s, top);
  // The rectangle is the frame round the whole client. For a dialog that scrolls it is larger than
  // the window on the screen, which ShownDialogFrame gives.
  return {at.x(), at.y(), at.x() + m.left + m.right + w->width(), at.y() + m.top + m.bottom + w->height()};
}

std::optional<Rect> FocusRingIn(const DialogState& s) {
  DialogWidget* w = WidgetOf(s);
  // The ring's geometry is in its parent's pixels, so it counts just when that parent is this
  // dialog's widget; a ring on a page inside belongs to the page.
  if (!w || !g_focus_ring || !g_focus_ring->isVisible() || g_focus_ring->parentWidget() != w) return std::nullopt;
  return R(g_focus_ring->geometry());
}

Rect ShownDialogFrame(const DialogState& s, Rect* view, bool* in_sight) {
  DialogWidget* w = WidgetOf(s);
  if (!w || s.child) return {};
  const QWidget* top = w->window();
  if (in_sight) *in_sight = top->isVisible();
  if (view) {
    const QWidget* port = top == w ? w : HostOf(w)->viewport();
    // Where the visible part begins in client pixels: scrolled down by 40, the origin is (0, 40).
    // Without a host it is (0, 0).
    const QPoint o = w->mapFrom(port, QPoint(0, 0));
    *view = {o.x(), o.y(), o.x() + port->width(), o.y() + port->height()};
  }
  return R(top->frameGeometry());
}

// Returns false when the dialog has no scroll host or the chosen bar has no room to move, so the
// caller can tell that the wheel was not used.
bool ScrollShownClient(const DialogState& s, unsigned flags, short delta) {
  DialogWidget* w = WidgetOf(s);
  auto* host = w != nullptr ? dynamic_cast<ScrollHost*>(w->window()) : nullptr;
  if (host == nullptr || delta == 0) return false;
  QScrollBar* bar = host->verticalScrollBar();
  // Shift turns the wheel sideways, as does a client that is only too wide.
  if ((flags & MK_SHIFT) || bar->maximum() <= bar->minimum()) bar = host->horizontalScrollBar();
  if (bar->maximum() <= bar->minimum()) return false;
  const int lines = std::max(1, QApplication::wheelScrollLines());
  // One notch up of 120 with 3 lines and a step of 20 moves the bar back by 60 pixels. setValue
  // keeps the result inside the bar's range.
  bar->setValue(bar->value() - delta * lines * bar->singleStep() / WHEEL_DELTA);
  return true;
}

Size WidgetClientSize(const DialogState& s) {
  DialogWidget* w = WidgetOf(s);
  if (!w) return {};
  // A page's size comes from the record, a top-level dialog's from the widget, whose size the
  // screen or the user may have changed.
  if (s.child && s.root) return {std::max(0, s.root->rect.Width()), std::max(0, s.root->rect.Height())};
  return {w->width(), w->height()};
}

Point DialogClientOrigin(const DialogState& s) {
  DialogWidget* w = WidgetOf(s);
  if (!w) return {};
  const QPoint p = w->mapToGlobal(QPoint(0, 0));
  return {p.x(), p.y()};
}

void UpdateDialogWidget(DialogState& s, bool now) {
  DialogWidget* w = WidgetOf(s);
  if (!w) return;
  if (now)
    w->repaint();
  else
    w->update();
}

void PostPaintEvent(DialogState& s) {
  // Low priority lets other posted events go first, so the cycle paints their combined result.
  if (DialogWidget* w = WidgetOf(s)) QCoreApplication::postEvent(w, new QEvent(kPaintCycleEvent), Qt::LowEventPriority);
}

void StartQtTimer(DialogState& s, std::uintptr_t id, TimerEntry& entry) {
  if (!entry.timer) {
    entry.timer = new QTimer();
    DialogState* state = &s;
    QObject::connect(entry.timer, &QTimer::timeout, entry.timer, [state, id] {
      auto it = state->timers.find(id);
      // posted allows one waiting event per timer, so a slow handler does not find a queue of
      // overdue ones. The entry is looked up by id, as it may be gone by now.
      if (it == state->timers.end() || it->second.posted) return;
      DialogWidget* w = WidgetOf(*state);
      if (!w) return;
      it->second.posted = true;
      QCoreApplication::postEvent(w, new TimerFired(id), Qt::LowEventPriority);
    });
  }
  // Starting a running QTimer restarts it, so a timer set again begins a full new period with the
  // new interval.
  entry.timer->start(static_cast<int>(entry.interval));
}

void StopQtTimer(TimerEntry& entry) {
  if (entry.timer) {
    entry.timer->stop();
    // The timer may be stopped from its own timeout, so it is deleted later. The null pointer
    // makes StartQtTimer create a new one.
    entry.timer->deleteLater();
    entry.timer = nullptr;
  }
}

void PostMessageEvent(DialogState& s, unsigned message, std::uintptr_t wparam, std::intptr_t lparam) {
  // Posted at normal priority, so messages overtake waiting paint cycles and timer events. Without
  // a widget the message is dropped.
  if (DialogWidget* w = WidgetOf(s)) QCoreApplication::postEvent(w, new PostedMessage(message, wparam, lparam));
}

void ApplyColors(Node& c, Color text, Color background, bool has_background) {
  QWidget* w = c.widget;
  if (!w) return;
  QPalette pal = w->palette();
  const QColor t = QC(text), b = QC(background);
  switch (c.kind) {
    case ControlKind::kCheckBox:
    case ControlKind::kAutoCheckBox:
    case ControlKind::kRadio:
    case ControlKind::kAutoRadio:
    case ControlKind::kSlider:
      // These controls draw their caption with WindowText on Window and need the background filled
      // for them; the others draw with Text on Base.
      pal.setColor(QPalette::WindowText, t);
      if (has_background) pal.setColor(QPalette::Window, b);
      w->setAutoFillBackground(has_background);
      break;
    default:
      pal.setColor(QPalette::Text, t);
      if (has_background) pal.setColor(QPalette::Base, b);
      break;
  }
  // Setting an equal palette again is avoided, so applying the same colours on every paint causes
  // no further change event.
  if (pal != w->palette()) w->setPalette(pal);
}

int RunModalLoop(DialogState& s) {
  QEventLoop loop;
  // The loop lives on this stack frame, so the pointer is valid just until exec is finished and is
  // cleared before returning. If exec returns while the dialog is not ended, it is started again.
  s.loop = &loop;
  while (s.root && !s.end_requested && !G().quit) loop.exec(QEventLoop::AllEvents);
  s.loop = nullptr;
  return s.result;
}

void ExitModalLoop(DialogState& s) {
  // This just wakes the loop: end_requested, the quit flag or a missing root must already hold, or
  // RunModalLoop goes straight back in.
  if (s.loop) s.loop->exit(0);
}

void SetDialogTitle(DialogState& s) {
  DialogWidget* w = WidgetOf(s);
  if (!w) return;
  // Qt shows the program's name for an empty title; an empty caption shows nothing.
  const QString title = Q(s.root->text);
  (s.child ? w : w->window())->setWindowTitle(title.isEmpty() && !s.child ? QStringLiteral(" ") : title);
}

void SetDialogIcon(DialogState& s, const gfx::Image& icon) {
  // An empty image leaves the present icon as it is.
  if (DialogWidget* w = WidgetOf(s); w && !icon.IsNull()) {
    (s.child ? w : w->window())->setWindowIcon(QIcon(QPixmap::fromImage(gfx::ImageAccess::Pixels(icon))));
  }
}

bool DialogHasIcon(const DialogState& s) {
  const DialogWidget* w = WidgetOf(s);
  return w && !(s.child ? w : w->window())->windowIcon().isNull();
}

void ResizeBackingImage(DialogState& s, int cx, int cy) {
  const QImage& old = gfx::ImageAccess::Pixels(s.image);
  // At least 1 by 1, because an empty QImage cannot be painted on.
  QImage img(std::max(1, cx), std::max(1, cy), QImage::Format_RGB32);
  img.fill(QC(GetSysColor(COLOR_3DFACE)));
  {
    QPainter p(&img);
    // The old picture stays at the top left and new area keeps the face colour. The inner block
    // ends the painter before the image is handed over.
    p.drawImage(QPoint(0, 0), old);
  }
  gfx::ImageAccess::Assign(s.image, img, 24);
}

void SendKeyToWidget(Node& target, unsigned vk, unsigned modifiers, std::string_view text) {
  QWidget* w = target.widget;
  if (target.is_dialog || !w) return;
  if (auto* cb = dynamic_cast<QComboBox*>(w); cb && cb->lineEdit()) w = cb->lineEdit();
  Qt::KeyboardModifiers mods;
  if (modifiers & MK_SHIFT) mods |= Qt::ShiftModifier;
  if (modifiers & MK_CONTROL) mods |= Qt::ControlModifier;
  // The event carries both the key and the text: editors insert the text, so a character without a
  // key code still arrives.
  QKeyEvent press(QEvent::KeyPress, QtKey(vk), mods, Q(text));
  QKeyEvent release(QEvent::KeyRelease, QtKey(vk), mods, Q(text));
  // Both events are delivered before sendEvent returns, so the counter covers exactly the time the
  // widget handles them.
  ++g_delivering_key;
  QCoreApplication::sendEvent(w, &press);
  QCoreApplication::sendEvent(w, &release);
  --g_delivering_key;
}

bool SaveWidgetPicture(Node& n, const std::filesystem::path& path) {
  QWidget* w = n.widget;
  if (!w) return false;
  // grab draws the widget with its children into a pixmap, so the window need not be visible on a
  // screen.
  return w->grab().save(QString::fromStdString(path.string()), "PNG");
}

void ProcessQtEvents(int ms) {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  // With no time given, one pass over the waiting events is all; otherwise the loop below goes on
  // until the time is over.
  if (ms <= 0) return;
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) {
    QEventLoop loop;
    // The timer ends the inner loop after the time left, at least 1 millisecond; the outer
    // condition checks the clock again should the loop end early.
    QTimer::singleShot(std::max<int>(1, ms - static_cast<int>(t.elapsed())), &loop, &QEventLoop::quit);
    loop.exec();
  }
}

void PostTask(std::function<void()> task) {
  // Queued on the application object, so the task runs from the event loop and not inside this
  // call, even when posted from the same thread.
  QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(task), Qt::QueuedConnection);
}

void SetQtEditSelection(Node& c, int start, int end) {
  QWidget* w = c.widget;
  if (auto* cb = dynamic_cast<QComboBox*>(w); cb && cb->lineEdit()) w = cb->lineEdit();
  if (auto* e = dynamic_cast<QLineEdit*>(w)) {
    const int len = static_cast<int>(e->text().size());
    if (start < 0) {
      e->deselect();
      return;
    }
    // A negative end means the end of the text: 0 and -1 on "hello" select all five characters. A
    // negative start clears the selection instead.
    if (end < 0 || end > len) end = len;
    e->setSelection(start, end - start);
  } else if (auto* t = dynamic_cast<QPlainTextEdit*>(w)) {
    QTextCursor cur = t->textCursor();
    const int len = static_cast<int>(t->toPlainText().size());
    if (start < 0) {
      cur.clearSelection();
    } else {
      if (end < 0 || end > len) end = len;
      cur.setPosition(std::min(start, len));
      // The first setPosition drops the anchor at the start and KeepAnchor extends the selection
      // from it to the end.
      cur.setPosition(end, QTextCursor::KeepAnchor);
    }
    t->setTextCursor(cur);
  }
}

void GetQtEditSelection(const Node& c, int& start, int& end) {
  start = end = 0;
  if (auto* e = dynamic_cast<QLineEdit*>(c.widget)) {
    if (e->hasSelectedText()) {
      start = e->selectionStart();
      end = e->selectionEnd();
    } else {
      // Without a selection, both ends are the cursor position.
      start = end = e->cursorPosition();
    }
  } else if (auto* t = dynamic_cast<QPlainTextEdit*>(c.widget)) {
    start = t->textCursor().selectionStart();
    end = t->textCursor().selectionEnd();
  }
}

void ReplaceQtEditSelection(Node& c, std::string_view text) {
  if (auto* e = dynamic_cast<QLineEdit*>(c.widget)) {
    // Signals are blocked, so neither the record's text nor the parent hears of the change from
    // here; the caller has to see to both.
    QSignalBlocker block(e);
    e->insert(Q(text));
  } else if (auto* t = dynamic_cast<QPlainTextEdit*>(c.widget)) {
    QSignalBlocker block(t);
    t->insertPlainText(Q(text));
  }
}

std::string QtEditText(const Node& c) {
  if (auto* e = dynamic_cast<QLineEdit*>(c.widget)) return S(e->text());
  if (auto* t = dynamic_cast<QPlainTextEdit*>(c.widget)) return S(t->toPlainText());
  // Controls that are not edit widgets, or have no widget yet, answer from the record.
  return c.text;
}

int QtEditLineCount(const Node& c) {
  // Counts paragraphs, not wrapped rows; an empty text has one.
  if (auto* t = dynamic_cast<QPlainTextEdit*>(c.widget)) return t->document()->blockCount();
  return 1;
}

}  // namespace platform::ui::detail
