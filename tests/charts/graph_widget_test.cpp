/*
 * Checks that GraphWidget applies edits from its property dialog and can copy its picture to the
 * clipboard. Both tests start from the same parsed one-series plot, and the dialog is answered
 * through ShownForms callbacks.
 */
#include "charts/graph_widget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLineEdit>

#include "shared/plot_file.h"
#include "tests/support/qt/shown_forms.h"

namespace {

charts::GraphSetup setup() {
  // parse yields an empty result on bad text. EXPECT_TRUE records that failure, and value_or lets
  // the test go on with an empty Plot instead of crashing.
  const auto plot = plot_file::parse(" Fit\n *\n 0 1 3 0\n 2 1990 1\n A\n 1\n 2\n 3\n");
  EXPECT_TRUE(plot);
  return charts::setup_graph(plot.value_or(plot_file::Plot{}), {}, charts::Variant::kMainWindow);
}

TEST(GraphWidget, ToolbarChangesTheGraph) {
  charts::GraphWidget widget;
  widget.set_graph(setup());
  {
    // The handler lives only inside this block. The cancel handler below then answers the second
    // set_property_pages call without this one also acting on it.
    zv_qt_test::ShownForms answer([](QWidget* form) {
      auto* dialog = qobject_cast<QDialog*>(form);
      ASSERT_NE(dialog, nullptr);
      dialog->findChild<QLineEdit*>("title")->setText("Fitted values");
      auto* type = dialog->findChild<QComboBox*>("type");
      type->setCurrentIndex(type->findData(charts::kBarGraph));
      dialog->findChild<QCheckBox*>("mono")->setChecked(true);
      dialog->accept();
    });
    widget.set_property_pages(2);
  }
  EXPECT_EQ(widget.model().graph_title, "Fitted values");
  EXPECT_EQ(widget.model().graph_type, charts::kBarGraph);
  // Ticking "mono" is expected to set draw_style to 1.
  EXPECT_EQ(widget.model().draw_style, 1);

  zv_qt_test::ShownForms cancel([](QWidget* form) { qobject_cast<QDialog*>(form)->reject(); });
  widget.model().graph_title = "Kept";
  widget.set_property_pages(2);
  EXPECT_EQ(widget.model().graph_title, "Kept");  // cancelled: nothing changes
}

TEST(GraphWidget, CopiesItselfToTheClipboard) {
  charts::GraphWidget widget;
  widget.set_graph(setup());
  widget.resize(500, 300);
  // Clearing first means a leftover image of the same size cannot satisfy the check below.
  QApplication::clipboard()->clear();
  widget.set_draw_mode(4);
  EXPECT_EQ(QApplication::clipboard()->image().size(), QSize(500, 300));
}

}  // namespace
