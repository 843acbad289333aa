#include "app/window_rooms.h"

#include <memory>

#include "controls/win32/controls_win32.h"
#include "copy_notice/win32/copy_notice_window.h"
#include "keycaps/win32/caption_fonts.h"
#include "keycaps/win32/keycap_draw.h"
#include "message_placement/win32/message_box_placement.h"
#include "suggestion_row/win32/suggestion_row_win32.h"

namespace keyrelay::app {
namespace {

using main_window::win32::SuggestionRowWin32;

// The row as the window lays it out, and Form1 showing its words while it lives.
class SuggestionRow final : public main_window::win32::SuggestionRowRoom {
 public:
  SuggestionRow(HWND form, main_window::Form1& form1, prediction::WordStore& store)
      : form1_(form1), row_(form, store) {
    form1_.set_word_suggestions(&row_.suggestions());
  }
  // Form1 lets go of the words before the row and its reading go.
  ~SuggestionRow() override { form1_.set_word_suggestions(nullptr); }

  void place(int dpi, HFONT font) override { row_.place(dpi, font); }
  SuggestionRowWin32& row() { return row_; }

 private:
  main_window::Form1& form1_;
  SuggestionRowWin32 row_;
};

class CopyNotice final : public main_window::win32::NoticeRoom {
 public:
  explicit CopyNotice(HWND form) : window_(form) {}
  void show(TextView text, HWND anchor, HFONT font) override { window_.show(text, anchor, font); }
  void hide() override { window_.hide(); }

 private:
  main_window::win32::CopyNoticeWindow window_;
};

class CaptionFonts final : public main_window::win32::CaptionFontsRoom {
 public:
  HFONT fitting(HFONT font, std::wstring_view caption, SIZE room) override {
    return fonts_.fitting(font, caption, room);
  }

 private:
  main_window::win32::CaptionFonts fonts_;
};

}  // namespace

main_window::win32::Form1Rooms window_rooms() {
  main_window::win32::Form1Rooms rooms;
  rooms.make_text_box = [](HWND edit) -> std::unique_ptr<main_window::TextBox> {
    return std::make_unique<main_window::win32::EditBox>(edit);
  };
  rooms.make_list_box = [](HWND list, std::function<void()> on_selection_change)
      -> std::unique_ptr<main_window::ListBox> {
    auto box = std::make_unique<main_window::win32::ListBoxControl>(list);
    box->on_selection_change = std::move(on_selection_change);
    return box;
  };
  rooms.make_notifier = [](HWND owner, std::function<void(TextView)> show_notice)
      -> std::unique_ptr<main_window::Notifier> {
    auto notifier = std::make_unique<main_window::win32::MessageBoxNotifier>(owner);
    notifier->on_notice = std::move(show_notice);
    notifier->show_clear_of = [](HWND box_owner, const main_window::ScreenRect& keep_in_sight,
                                 const std::function<void()>& show) {
      const main_window::win32::MessageBoxClearOf placement(box_owner, keep_in_sight);
      show();
    };
    return notifier;
  };
  rooms.draw_key_face = &main_window::win32::draw_key_face;
  rooms.make_caption_fonts = []() -> std::unique_ptr<main_window::win32::CaptionFontsRoom> {
    return std::make_unique<CaptionFonts>();
  };
  rooms.make_notice = [](HWND form) -> std::unique_ptr<main_window::win32::NoticeRoom> {
    return std::make_unique<CopyNotice>(form);
  };
  rooms.make_suggestion_row = [](HWND form, main_window::Form1& form1,
                                 prediction::WordStore& store)
      -> std::unique_ptr<main_window::win32::SuggestionRowRoom> {
    return std::make_unique<SuggestionRow>(form, form1, store);
  };
  rooms.forget_learned_words = [](HWND owner, main_window::win32::SuggestionRowRoom* row,
                                  prediction::WordStore& store) {
    // Every row the window has, make_suggestion_row made.
    SuggestionRowWin32* shown = row != nullptr ? &static_cast<SuggestionRow*>(row)->row() : nullptr;
    return main_window::win32::forget_learned_words(owner, shown, store);
  };
  return rooms;
}

}  // namespace keyrelay::app
