#!/usr/bin/env bash
# Writes a copy of a JPEG file with an APP1 Exif segment right after its
# start-of-image marker: one image directory of one entry, the Orientation
# tag (0x0112, a SHORT), in Intel ("II") or Motorola ("MM") byte order.
#   tools/with_exif_orientation.sh IN.jpg ORIENTATION OUT.jpg [II|MM]
set -euo pipefail
perl -e '
  my ($in, $orientation, $out, $order) = @ARGV;
  my ($s, $l) = $order eq "MM" ? ("n", "N") : ("v", "V");
  local $/;
  open my $f, "<:raw", $in or die "$in: $!";
  my $jpeg = <$f>;
  my $tiff = $order . pack($s, 42) . pack($l, 8) . pack($s, 1)
    . pack("$s$s$l$s$s", 0x0112, 3, 1, $orientation, 0) . pack($l, 0);
  my $app1 = "Exif\0\0" . $tiff;
  open my $o, ">:raw", $out or die "$out: $!";
  print $o substr($jpeg, 0, 2), "\xff\xe1", pack("n", 2 + length $app1), $app1, substr($jpeg, 2);
' "$1" "$2" "$3" "${4:-II}"
